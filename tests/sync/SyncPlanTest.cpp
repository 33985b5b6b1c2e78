/*
 * Runs the sync planner over tables of cases. Each case gives what the last sync recorded, the
 * contacts here now, the server's listing and the cards fetched from it. Plan() turns a case into
 * the planner's inputs and Lines() turns the resulting plan into sorted text, so an expectation
 * reads as a list of lines. Where those lines leave something out, such as uids, card texts and
 * base contacts, a test looks into the plan's own lists instead.
 */
#include "directory/sync/SyncPlan.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace carddav;
using exchange::Contact;
using F = exchange::ContactField;

namespace {

// The first name is the same for everybody made here, so two contacts differ just by last name,
// mail and phone.
Contact Person(const std::string& last, const std::string& mail, const std::string& phone = "") {
    Contact c;
    c[F::LastName] = last;
    c[F::FirstName] = "Ann";
    c[F::Mail] = mail;
    c[F::Phone] = phone;
    return c;
}

// The three Adas share name and mail and differ in the phone alone. That lets a case change one
// person in two ways that agree (the same new phone on both sides) or clash (555 here, 777 there).
const Contact kAda = Person("Ada", "ada@example.org");
const Contact kAdaNewPhone = Person("Ada", "ada@example.org", "+1 555");
const Contact kAdaOtherPhone = Person("Ada", "ada@example.org", "+1 777");
const Contact kBob = Person("Bob", "bob@example.org");

// In the expected lines L0, L1 and so on are positions in local, not in last.
struct Case {
    const char* name;
    std::vector<SyncedCard> last;
    std::vector<Contact> local;
    std::vector<std::pair<std::string, std::string>> server;             // href, ETag
    // Must hold at least the cards the planner asks for; Plan() reports a case that lacks one.
    std::vector<std::pair<std::string, Contact>> fetched;                // what the server gives for them
    // Written in sorted order, as Lines() sorts: "add" before "put" before "same".
    std::vector<std::string> expected;
};

// The plan as sorted lines, so that a case reads as what happens.
std::vector<std::string> Lines(const SyncPlan& plan) {
    std::vector<std::string> out;
    // An empty ifMatch marks a card new to the server. Its href is generated, so the line says
    // "new" in its place; otherwise the line gives the ETag the upload depends on.
    for (const Upload& u : plan.uploads)
        out.push_back("put L" + std::to_string(u.local) + " " +
                      (u.ifMatch.empty() ? "new" : u.href + " if " + u.ifMatch));
    for (const RemoteDelete& d : plan.remoteDeletes)
        out.push_back("delete there " + d.href + " if " + d.etag);
    // A download with a local index replaces that contact ("get L0 ..."); one without an index
    // becomes a new contact ("add ...").
    for (const Download& d : plan.downloads)
        out.push_back((d.local ? "get L" + std::to_string(*d.local) + " " : std::string("add ")) + d.card.href);
    for (std::size_t l : plan.localDeletes)
        out.push_back("delete here L" + std::to_string(l));
    for (const Conflict& c : plan.conflicts)
        out.push_back("conflict L" + std::to_string(c.local) + " " + c.theirs.href);
    for (const SyncedCard& s : plan.settled)
        out.push_back("same " + s.href + " " + s.etag);
    for (const std::string& href : plan.forgotten)
        out.push_back("forget " + href);
    for (const std::string& href : plan.unreadable)
        out.push_back("unreadable " + href);
    // The order in which the plan holds its entries is thereby left out of the comparison.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the planner on one case, after checking that the case supplies what the planner would
// fetch. The case has to outlive the call, as the planner is given pointers to its cards.
SyncPlan Plan(const Case& c) {
    LastCards last;
    // Taken by reference because the address is kept: a copy would leave each pointer aimed at a
    // loop variable that is gone.
    for (const SyncedCard& card : c.last)
        last.push_back(&card);
    ServerListing server(c.server.begin(), c.server.end());
    // Uid and text are made from the href, so a test can tell a value that came from the server's
    // card from one recorded at the last sync ("uid-of-/b/1.vcf" against "u1").
    FetchedCards fetched;
    for (const auto& [href, contact] : c.fetched)
        fetched[href] = {"uid-of-" + href, contact, "text of " + href, Recognisable(contact)};
    // EXPECT rather than ASSERT, as ASSERT returns without a value and so does not compile in a
    // function that returns a plan. A fetched card nobody asked for goes unreported.
    for (const std::string& href : CardsToFetch(last, server))
        EXPECT_TRUE(fetched.contains(href)) << c.name << ": the plan needs " << href;
    return PlanSync(c.local, last, server, fetched, "/user/b/", 1);
}

} // namespace

// An ETag that differs from the recorded one means changed there; a contact that differs from the
// recorded one means changed here. With e1 recorded and e9 listed, an untouched Ada is overwritten
// ("get"), an Ada edited to the same values just takes the new ETag ("same ... e9"), and one
// edited otherwise is a conflict. A deletion on one side gives way to a change on the other.
TEST(SyncPlan, DecidesEachSideByWhatChangedSinceTheLastSync) {
    const SyncedCard ada{"/b/1.vcf", "e1", "u1", kAda};
    const SyncedCard bob{"/b/2.vcf", "e2", "u2", kBob};
    // The first case lists the local contacts in the opposite order to the recorded ones and
    // expects an empty plan, so matching must go by content and not by position.
    const Case cases[] = {
        {"nothing changed", {ada, bob}, {kBob, kAda}, {{"/b/1.vcf", "e1"}, {"/b/2.vcf", "e2"}}, {}, {}},
        {"changed here", {ada}, {kAdaNewPhone}, {{"/b/1.vcf", "e1"}}, {}, {"put L0 /b/1.vcf if e1"}},
        {"changed here, name too: the mail tells it is the same", {ada},
         {Person("Adams", "ADA@example.org", "1")}, {{"/b/1.vcf", "e1"}}, {}, {"put L0 /b/1.vcf if e1"}},
        {"changed there", {ada}, {kAda}, {{"/b/1.vcf", "e9"}}, {{"/b/1.vcf", kAdaNewPhone}}, {"get L0 /b/1.vcf"}},
        {"changed on both sides alike", {ada}, {kAdaNewPhone}, {{"/b/1.vcf", "e9"}}, {{"/b/1.vcf", kAdaNewPhone}},
         {"same /b/1.vcf e9"}},
        {"changed on both sides otherwise", {ada}, {kAdaNewPhone}, {{"/b/1.vcf", "e9"}},
         {{"/b/1.vcf", kAdaOtherPhone}}, {"conflict L0 /b/1.vcf"}},
        {"deleted here", {ada, bob}, {kBob}, {{"/b/1.vcf", "e1"}, {"/b/2.vcf", "e2"}}, {},
         {"delete there /b/1.vcf if e1", "forget /b/1.vcf"}},
        {"deleted here, changed there: it comes back", {ada}, {}, {{"/b/1.vcf", "e9"}},
         {{"/b/1.vcf", kAdaNewPhone}}, {"add /b/1.vcf"}},
        {"deleted there", {ada, bob}, {kAda, kBob}, {{"/b/2.vcf", "e2"}}, {},
         {"delete here L0", "forget /b/1.vcf"}},
        {"deleted there, changed here: it goes back", {ada}, {kAdaNewPhone}, {}, {}, {"put L0 new"}},
        {"deleted on both sides", {ada}, {}, {}, {}, {"forget /b/1.vcf"}},
        {"new here", {ada}, {kAda, kBob}, {{"/b/1.vcf", "e1"}}, {}, {"put L1 new"}},
        {"new there", {}, {}, {{"/b/7.vcf", "e7"}}, {{"/b/7.vcf", kBob}}, {"add /b/7.vcf"}},
        {"first sync: the same contact on both sides is one", {}, {kAda, kBob},
         {{"/b/7.vcf", "e7"}, {"/b/8.vcf", "e8"}}, {{"/b/7.vcf", kBob}, {"/b/8.vcf", Person("Cy", "cy@x.org")}},
         {"add /b/8.vcf", "put L0 new", "same /b/7.vcf e7"}},
        {"first sync: the same contact with other values is a conflict", {}, {kAdaNewPhone},
         {{"/b/7.vcf", "e7"}}, {{"/b/7.vcf", kAdaOtherPhone}}, {"conflict L0 /b/7.vcf"}},
        {"a second copy of a synced contact is new", {ada}, {kAda, kAda}, {{"/b/1.vcf", "e1"}}, {}, {"put L1 new"}},
        {"an upload the last sync could not record is found again", {}, {kAda}, {{"/b/1.vcf", "e1"}},
         {{"/b/1.vcf", kAda}}, {"same /b/1.vcf e1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(Plan(c)), c.expected) << c.name;
}

TEST(SyncPlan, NewCardsGetUniqueUidsAndHrefsInTheAddressBook) {
    // Ada appears twice with equal values, so a uid worked out from the contact's values alone
    // would fail here.
    const Case c{"new", {}, {kAda, kAda, kBob}, {}, {}, {}};
    const SyncPlan plan = Plan(c);
    // Has to stop the test on failure, as the loop below indexes three uploads.
    ASSERT_EQ(plan.uploads.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(plan.uploads[i].href.starts_with("/user/b/")) << plan.uploads[i].href;
        // The file name in the href is the uid without its first nine characters.
        EXPECT_EQ(plan.uploads[i].href, "/user/b/" + plan.uploads[i].uid.substr(9) + ".vcf");
        // Comparing with the earlier uploads covers each pair once: 1-0, 2-0, 2-1.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(plan.uploads[i].uid, plan.uploads[j].uid);
            EXPECT_NE(plan.uploads[i].href, plan.uploads[j].href);
        }
    }
}

TEST(SyncPlan, SettlingAConflictUploadsOverTheServersVersionOrTakesIt) {
    const Case c{"conflict", {{"/b/1.vcf", "e1", "u1", kAda}}, {kAdaNewPhone}, {{"/b/1.vcf", "e9"}},
                 {{"/b/1.vcf", kAdaOtherPhone}}, {}};
    // Two copies of one plan, as Settle changes the plan it is given and both answers start from
    // the same conflict.
    SyncPlan mine = Plan(c), theirs = mine;
    ASSERT_EQ(mine.conflicts.size(), 1u);
    Settle(mine, mine.conflicts[0], true);
    // The upload depends on e9, the version the conflict was about, not on the recorded e1, which
    // the server no longer has. The conflict itself stays in the list after settling.
    EXPECT_EQ(Lines(mine), (std::vector<std::string>{"conflict L0 /b/1.vcf", "put L0 /b/1.vcf if e9"}));
    EXPECT_EQ(mine.uploads[0].uid, "uid-of-/b/1.vcf");
    EXPECT_EQ(mine.uploads[0].text, "text of /b/1.vcf") << "written into the server's version";
    // The base is the server's contact, not the one recorded at the last sync.
    EXPECT_EQ(mine.uploads[0].base, kAdaOtherPhone);
    Settle(theirs, theirs.conflicts[0], false);
    ASSERT_EQ(theirs.downloads.size(), 1u);
    EXPECT_EQ(theirs.downloads[0].card.base, kAdaOtherPhone);
    EXPECT_EQ(theirs.downloads[0].card.etag, "e9");
}

// A card the reader makes no name, company or mail of is neither taken in nor deleted; one an older version took
// in as a blank row is read again each sync, so that it is taken in once it reads, and never deleted because
// that row went.
TEST(SyncPlan, ACardWithoutNameCompanyOrMailIsLeftAsItIs) {
    // A phone alone does not make a contact recognisable; adding the last name below does, with
    // the phone unchanged.
    Contact blank;
    blank[F::Phone] = "+1 0";
    Contact named = blank;
    named[F::LastName] = "Bob";
    const SyncedCard ada{"/b/1.vcf", "e1", "u1", kAda, "card of Ada"};
    const SyncedCard blankRow{"/b/3.vcf", "e3", "u3", blank, "card of a blank row"};
    // The expected lines hold no "delete there" and no "forget" for such a card, even where its
    // row is gone here. A local edit is still sent, against the new ETag e9.
    const Case cases[] = {
        {"new there", {}, {}, {{"/b/7.vcf", "e7"}}, {{"/b/7.vcf", blank}}, {"unreadable /b/7.vcf"}},
        {"new there, with nothing at all", {}, {}, {{"/b/7.vcf", "e7"}}, {{"/b/7.vcf", {}}}, {"unreadable /b/7.vcf"}},
        {"changed there into one", {ada}, {kAda}, {{"/b/1.vcf", "e9"}}, {{"/b/1.vcf", blank}},
         {"unreadable /b/1.vcf"}},
        {"changed there into one, and here", {ada}, {kAdaNewPhone}, {{"/b/1.vcf", "e9"}}, {{"/b/1.vcf", blank}},
         {"put L0 /b/1.vcf if e9", "unreadable /b/1.vcf"}},
        {"a blank row kept", {blankRow}, {blank}, {{"/b/3.vcf", "e3"}}, {{"/b/3.vcf", blank}},
         {"unreadable /b/3.vcf"}},
        {"a blank row deleted here", {blankRow}, {}, {{"/b/3.vcf", "e3"}}, {{"/b/3.vcf", blank}},
         {"unreadable /b/3.vcf"}},
        // Nothing tells the row filled in from a new one (as with any edit of both name and mail).
        {"a blank row filled in here", {blankRow}, {named}, {{"/b/3.vcf", "e3"}}, {{"/b/3.vcf", blank}},
         {"put L0 new", "unreadable /b/3.vcf"}},
        {"a blank row whose card reads now", {blankRow}, {blank}, {{"/b/3.vcf", "e3"}}, {{"/b/3.vcf", named}},
         {"get L0 /b/3.vcf"}},
        {"a blank row deleted here whose card reads now: it comes back", {blankRow}, {}, {{"/b/3.vcf", "e3"}},
         {{"/b/3.vcf", named}}, {"add /b/3.vcf"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(Plan(c)), c.expected) << c.name;
    // Neither ETag has changed, yet the blank row's card is fetched again while Ada's is not.
    EXPECT_EQ(CardsToFetch({&blankRow, &ada}, {{"/b/1.vcf", "e1"}, {"/b/3.vcf", "e3"}}),
              std::vector<std::string>{"/b/3.vcf"});
}
