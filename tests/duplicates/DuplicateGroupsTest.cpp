/*
 * Feeds small sets of contacts to FindDuplicates and checks which ones are grouped, for which
 * reasons and in what order. Find turns a list of people into a snapshot, runs the search to its
 * end and returns the groups, whose members are positions in that list. Two tables of pairs state
 * what must and must not group; the tests after them cover chains, interim results, a number
 * shared by many and a stopped search.
 */
#include "directory/duplicates/DuplicateGroups.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using namespace duplicates;
using testing::ElementsAre;

namespace {

// The compared fields in Compared's order: first, last, company, mail, phone, direct phone, pager.
using Person = std::array<std::string_view, kComparedCount>;

// The position of a person serves as the record key as well. The checks use EXPECT because the
// ASSERT macros cannot be used in a function that returns a value; a search without a result then
// yields an empty list.
std::vector<DuplicateGroup> Find(const std::vector<Person>& people) {
    ContactSnapshot snapshot;
    for (std::size_t i = 0; i < people.size(); ++i)
        snapshot.Add(people[i], static_cast<dataset::DataSet::RecordKey>(i));
    SearchProgress progress;
    auto groups = FindDuplicates(snapshot, progress);
    EXPECT_TRUE(groups.has_value());
    // A finished search has to report all of its work as done, also when it found nothing.
    EXPECT_EQ(progress.done.load(), progress.total.load());
    return groups.value_or(std::vector<DuplicateGroup>{});
}

// An empty reason means that the two must not be grouped at all.
struct Pair {
    const char* what;
    Person a;
    Person b;
    std::optional<Reason> reason; // the strongest, when they group
};

// GoogleTest calls this to describe a parameter in its output. It finds the function through the
// type's namespace, so it has to stay beside Pair.
void PrintTo(const Pair& p, std::ostream* os) {
    *os << p.what;
}

class PairOfContacts : public testing::TestWithParam<Pair> {};

TEST_P(PairOfContacts, GroupForTheirStrongestReasonOrNot) {
    const Pair& p = GetParam();
    const std::vector<DuplicateGroup> groups = Find({p.a, p.b});
    if (!p.reason) {
        EXPECT_TRUE(groups.empty());
        return;
    }
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_THAT(groups[0].contacts, ElementsAre(0u, 1u));
    EXPECT_EQ(groups[0].Strongest(), *p.reason);
}

// Fields left out at the end of a person are empty. The phone pairs put the number in different
// columns on purpose: in the first, one has it as phone and the other as direct phone, and one
// lacks the company, so the number has to join them.
INSTANTIATE_TEST_SUITE_P(MustGroup, PairOfContacts, testing::Values(
    Pair{"mail, case ignored", {"Jon", "Smith", "", "Jon.Smith@Example.com"}, {"Jonathan", "Smyth", "", "jon.smith@example.COM"}, Reason::SameMail},
    Pair{"mail, no names", {"", "", "", "info@example.com"}, {"", "", "", " INFO@example.com"}, Reason::SameMail},
    Pair{"phone, international and national", {"Ann", "Lee", "", "", "+44 20 7946 0958"}, {"Ann", "Lee", "Acme", "", "", "020-7946-0958"}, Reason::SamePhone},
    Pair{"phone, one without a name", {"", "", "Acme", "", "", "", "+49 171 2345678"}, {"Eva", "Braun", "", "", "0171 234 56 78"}, Reason::SamePhone},
    Pair{"phone, an initial", {"J.", "Smith", "", "", "(555) 123-4567"}, {"John", "Smith", "", "", "+1 555 123 4567"}, Reason::SamePhone},
    Pair{"phone, an initial of another script", {"Жанна", "Орлова", "", "", "+7 495 123-45-67"}, {"Ж.", "Орлова", "", "", "007 (495) 123 45 67"}, Reason::SamePhone},
    Pair{"name, case and accents", {"José", "Müller", "Café Zürich"}, {"JOSE", "MULLER", "cafe zurich"}, Reason::SameName},
    Pair{"name, compatibility forms", {"Ｊｏｓｅ", "Muller", "ﬁne ltd"}, {"Jose", "Muller", "Fine Ltd"}, Reason::SameName},
    Pair{"name, neither with a company", {"Ann", "Lee"}, {"ann", "lee"}, Reason::SameName},
    Pair{"short form", {"Jon", "Smith", "Acme"}, {"Jonathan", "Smith", "ACME"}, Reason::ShortFirstName},
    Pair{"short form, accents", {"Bob", "Ørsted", ""}, {"Robert", "Orsted", ""}, Reason::ShortFirstName},
    Pair{"two short forms of one name", {"Bob", "Marley"}, {"Rob", "Marley"}, Reason::ShortFirstName}));

// Each pair shares something too weak to count. A common number does not join Ann Lee and Tom Lee,
// whose first names conflict. In the last pair the parts run together to the same letters,
// "annleesmith", so a comparison that lost the borders between the fields would group them by
// mistake.
INSTANTIATE_TEST_SUITE_P(MustNotGroup, PairOfContacts, testing::Values(
    Pair{"nothing at all", {}, {}, std::nullopt},
    Pair{"a company alone", {"", "", "Acme"}, {"", "", "Acme"}, std::nullopt},
    Pair{"a last name alone", {"", "Smith"}, {"", "Smith"}, std::nullopt},
    Pair{"a last name and company", {"", "Smith", "Acme"}, {"", "Smith", "Acme"}, std::nullopt},
    Pair{"a first name alone", {"Ann"}, {"Ann"}, std::nullopt},
    Pair{"blank fields", {" ", " ", " ", " ", " ", " ", " "}, {" ", " ", " ", " ", " ", " ", " "}, std::nullopt},
    Pair{"the same name at other companies", {"Ann", "Lee", "Acme"}, {"Ann", "Lee", "Initech"}, std::nullopt},
    Pair{"short form at another company", {"Jon", "Smith", "Acme"}, {"Jonathan", "Smith", "Initech"}, std::nullopt},
    Pair{"not a short form", {"Jon", "Smith"}, {"Robert", "Smith"}, std::nullopt},
    Pair{"an office's shared number", {"Ann", "Lee", "Acme", "", "+44 20 7946 0958"}, {"Bob", "Green", "Acme", "", "020 7946 0958"}, std::nullopt},
    Pair{"a household's shared number", {"Ann", "Lee", "", "", "", "", "030 1234567"}, {"Tom", "Lee", "", "", "030 1234567"}, std::nullopt},
    Pair{"a short number", {"", "", "", "", "12"}, {"", "", "", "", "12"}, std::nullopt},
    Pair{"numbers one digit apart", {"", "", "", "", "+44 20 7946 0958"}, {"", "", "", "", "+44 20 7946 0959"}, std::nullopt},
    Pair{"the name's parts shifted", {"Ann", "Lee", "Smith"}, {"Ann", "Lees", "mith"}, std::nullopt}));

// Contacts 0 and 6 have nothing in common themselves; 3 links them, by name to 0 and by phone to
// 6. Max matches no one and appears in no group.
TEST(FindDuplicates, JoinsAChainIntoOneGroupWithEveryReasonAndPutsTheStrongestFirst) {
    const std::vector<DuplicateGroup> groups = Find({
        {"Ann", "Lee"},                                      // 0: by name to 3
        {"Jon", "Smith", "Acme"},                            // 1: short form of 4
        {"Zoe", "Kim", "", "zoe@example.com"},               // 2: by mail to 5
        {"ANN", "LEE", "", "", "+44 20 7946 0958"},          // 3: by phone to 6
        {"Jonathan", "Smith", "Acme"},                       // 4
        {"Zoë", "Kim", "", "ZOE@example.com"},               // 5: by name as well
        {"", "", "", "", "", "020 7946 0958"},               // 6
        {"Max", "Ernst"},                                    // alone
    });
    ASSERT_EQ(groups.size(), 3u);
    // The mail group comes first although another group holds contact 0, so strength decides the
    // order before position does.
    EXPECT_THAT(groups[0].contacts, ElementsAre(2u, 5u));
    EXPECT_TRUE(groups[0].Has(Reason::SameMail) && groups[0].Has(Reason::SameName));
    EXPECT_THAT(groups[1].contacts, ElementsAre(0u, 3u, 6u));
    EXPECT_TRUE(groups[1].Has(Reason::SamePhone) && groups[1].Has(Reason::SameName));
    EXPECT_FALSE(groups[1].Has(Reason::SameMail));
    EXPECT_THAT(groups[2].contacts, ElementsAre(1u, 4u));
    // The reasons are a set of bits, one at the position of each Reason value. Comparing the whole
    // number also proves that no other reason was added.
    EXPECT_EQ(groups[2].reasons, 1u << static_cast<unsigned>(Reason::ShortFirstName));
}

TEST(FindDuplicates, TellsTheGroupsFoundAfterTheMailAndThePhoneRules) {
    ContactSnapshot snapshot;
    const std::vector<Person> people = {
        {"Ann", "Lee"}, {"Zoe", "Kim", "", "zoe@example.com"}, {"ANN", "LEE", "", "", "+44 20 7946 0958"},
        {"Zoë", "Kim", "", "ZOE@example.com"}, {"", "", "", "", "", "020 7946 0958"}};
    for (std::size_t i = 0; i < people.size(); ++i)
        snapshot.Add(people[i], static_cast<dataset::DataSet::RecordKey>(i));
    // From the outside in: one entry for each call, the groups told in that call, the contacts of
    // each group.
    std::vector<std::vector<std::vector<std::uint32_t>>> told;
    SearchProgress progress;
    const auto groups = FindDuplicates(snapshot, progress, [&](std::vector<DuplicateGroup> soFar) {
        told.emplace_back();
        for (const DuplicateGroup& g : soFar)
            told.back().push_back(g.contacts);
    });
    using Groups = std::vector<std::vector<std::uint32_t>>;
    // The mail rule finds 1 and 3, then the phone rule adds 2 and 4. Contact 0 is missing from
    // both calls because only its name ties it to 2, and that rule comes later.
    EXPECT_EQ(told, (std::vector<Groups>{{{1, 3}}, {{1, 3}, {2, 4}}}));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    // The name rule has extended the phone group instead of opening a new one.
    EXPECT_THAT((*groups)[1].contacts, ElementsAre(0u, 2u, 4u));
}

TEST(FindDuplicates, FindsOnePersonAmongAWholeOfficeOnOneNumber) {
    // A Person only holds views, so the names need an owner that outlives the search. The vector
    // is complete before the first view is taken, because growing it later could move the strings
    // and leave the views dangling.
    std::vector<std::string> lastNames;
    for (int i = 0; i < 60; ++i)
        lastNames.push_back("Colleague" + std::to_string(i));
    std::vector<Person> office;
    for (const std::string& last : lastNames)
        office.push_back({"Kim", last, "Acme", "", "+44 20 7946 0000"});
    // These two, at positions 60 and 61, share the number with all the others, but only their
    // names agree, "A." being an initial of Ann. The colleagues have one first name but different
    // last names and must stay apart.
    office.push_back({"Ann", "Zed", "Acme", "", "020 7946 0000"});
    office.push_back({"A.", "Zed", "", "", "", "(020) 7946-0000"});
    const std::vector<DuplicateGroup> groups = Find(office);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_THAT(groups[0].contacts, ElementsAre(60u, 61u));
}

TEST(FindDuplicates, StoppedFindsNothing) {
    ContactSnapshot snapshot;
    for (int i = 0; i < 3; ++i)
        snapshot.Add({"Ann", "Lee"}, static_cast<dataset::DataSet::RecordKey>(i));
    SearchProgress progress;
    // Set before the search begins. The three equal contacts would form a group, so the missing
    // result comes from the stop and differs from an empty list, which means a search that found
    // nothing.
    progress.stop = true;
    EXPECT_FALSE(FindDuplicates(snapshot, progress).has_value());
}

} // namespace
