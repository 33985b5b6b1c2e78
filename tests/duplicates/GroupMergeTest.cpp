/*
 * Checks how a group of duplicate contacts becomes one record: joining the keywords, offering a
 * choice where values differ, and writing the result to the table. The first tests work on
 * contacts in memory; the fixture's tests run against a data file in a temporary folder, which
 * they open again to see what was really saved. Records are followed by key, since their row
 * changes with the index and with deletions.
 */
#include "directory/duplicates/GroupMerge.h"
#include "directory/store/VNTRData.h"
#include "tests/support/TempDir.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <map>

using namespace duplicates;
using exchange::Contact;
using F = exchange::ContactField;
using Key = dataset::DataSet::RecordKey;
using testing::ElementsAre;

namespace {

// Fields not named keep what a new Contact holds, and a field named twice keeps the later text.
Contact Make(std::initializer_list<std::pair<F, const char*>> values) {
    Contact c;
    for (const auto& [f, text] : values)
        c[f] = text;
    return c;
}

// WriteContact fills the record that Append opened. The key is read after Post, when the record
// has its row in the table.
Key Add(TVNTRData& data, const Contact& contact) {
    dataset::DataSet& table = data.DataSet();
    const exchange::TableFields fields(table);
    table.Append();
    exchange::WriteContact(table, fields, contact);
    table.Post();
    return table.KeyOfRow(table.CurrentRow());
}

// The contacts come in the order of the table's current index, so a test that sets an index
// compares them without regard to order.
std::vector<Contact> AllContacts(TVNTRData& data) {
    const exchange::TableFields fields(data.DataSet());
    std::vector<Contact> all;
    for (int row = 0; row < data.DataSet().RecordCount(); ++row)
        all.push_back(exchange::ContactOfRow(data.DataSet(), fields, row));
    return all;
}

TEST(JoinKeyWords, KeepsEachKeywordOnceInTheOrderMet) {
    // Commas and semicolons both separate, and spaces around a word are dropped. Case and accents
    // do not tell words apart, and the first spelling met stays: "Client" wins over "client",
    // "Café" over "cafe".
    EXPECT_EQ(JoinKeyWords({"golf, Client", "client;vip", " Golf ,  Café", "cafe"}), "golf, Client, vip, Café");
    EXPECT_EQ(JoinKeyWords({"", " , ;"}), "");
}

TEST(GroupMerge, OffersAChoiceOnlyWhereValuesDifferAndTheFirstByDefault) {
    GroupMerge merge({Make({{F::FirstName, "Jon"}, {F::LastName, "Smith"}, {F::Phone, "020 7946 0958"}}),
                      Make({{F::FirstName, "Jonathan"}, {F::LastName, "Smith"}, {F::City, "Leeds"},
                            {F::KeyWords, "golf"}}),
                      Make({{F::FirstName, "Jon"}, {F::LastName, "Smith"}, {F::Phone, "+44 20 7946 0958"},
                            {F::KeyWords, "Golf, vip"}})});
    // The last names agree and only one contact has a city, so neither needs a choice. Keywords
    // are joined rather than chosen. The phone texts are offered although they mean the same
    // number, because they are written differently.
    ASSERT_EQ(merge.Choices().size(), 2u);
    EXPECT_EQ(merge.Choices()[0].field, F::FirstName);
    EXPECT_THAT(merge.Choices()[0].values, ElementsAre("Jon", "Jonathan"));
    EXPECT_EQ(merge.Choices()[1].field, F::Phone);
    EXPECT_THAT(merge.Choices()[1].values, ElementsAre("020 7946 0958", "+44 20 7946 0958"));
    EXPECT_EQ(merge.Result(), Make({{F::FirstName, "Jon"}, {F::LastName, "Smith"}, {F::Phone, "020 7946 0958"},
                                    {F::City, "Leeds"}, {F::KeyWords, "golf, vip"}}));
}

class MergeInTheTable : public testing::Test {
protected:
    // The data object is closed at the end of the constructor, so each test reads the file afresh
    // and relies on the keys still naming the same records.
    MergeInTheTable() {
        TVNTRData data(path);
        jon = Add(data, Make({{F::FirstName, "Jon"}, {F::LastName, "Smith"}, {F::Mail, "jon@example.com"},
                              {F::KeyWords, "golf"}}));
        other = Add(data, Make({{F::FirstName, "Max"}, {F::LastName, "Ernst"}, {F::City, "Brühl"}}));
        jonathan = Add(data, Make({{F::FirstName, "Jonathan"}, {F::LastName, "Smith"},
                                   {F::Mail, "JON@example.com"}, {F::City, "Leeds"}, {F::KeyWords, "vip, Golf"}}));
        data.Save();
    }
    // Members are initialised in the order declared, and path is built from dir, so dir has to
    // stay first.
    TempDir dir;
    const std::string path = dir.File("Data.dat");
    Key jon{}, other{}, jonathan{};
};

TEST_F(MergeInTheTable, KeepsTheChosenValuesInTheFirstRecordAndDeletesTheOthersAsEdits) {
    const Contact untouched = Make({{F::FirstName, "Max"}, {F::LastName, "Ernst"}, {F::City, "Brühl"}});
    Contact merged;
    {
        TVNTRData data(path);
        dataset::DataSet& table = data.DataSet();
        const exchange::TableFields fields(table);
        // Jon has no city and gets "Leeds" from the merge, so his row may move in this index while
        // the records are being changed.
        table.SetIndexName("City");
        GroupMerge merge(ContactsOf(table, fields, {jon, jonathan}));
        // First name and mail; the two mail texts differ only in case.
        ASSERT_EQ(merge.Choices().size(), 2u);
        merge.Choices()[0].chosen = 1; // "Jonathan"
        merged = merge.Result();
        EXPECT_EQ(merged, Make({{F::FirstName, "Jonathan"}, {F::LastName, "Smith"}, {F::Mail, "jon@example.com"},
                                {F::City, "Leeds"}, {F::KeyWords, "golf, vip"}}));
        ASSERT_TRUE(ApplyMerge(table, fields, {jon, jonathan}, merged));
        EXPECT_EQ(table.ChangeCount(), 2); // one edit, one deletion
        EXPECT_EQ(table.IndexName(), "City");
        // A negative row means that no record has this key any more.
        EXPECT_LT(table.RowOfKey(jonathan), 0);
        EXPECT_THAT(AllContacts(data), testing::UnorderedElementsAre(merged, untouched));
        // Not saved yet: the file still has all three, as a reload would find.
        EXPECT_EQ(AllContacts(*std::make_unique<TVNTRData>(path)).size(), 3u);
        data.Save();
    }
    TVNTRData saved(path);
    EXPECT_THAT(AllContacts(saved), testing::UnorderedElementsAre(merged, untouched));
    // Saving kept the former file under this name, with the three records from before the merge.
    TVNTRData before(path + ".backup1");
    EXPECT_EQ(before.DataSet().RecordCount(), 3);
}

TEST_F(MergeInTheTable, ChangesNothingWhenARecordIsGone) {
    TVNTRData data(path);
    dataset::DataSet& table = data.DataSet();
    const exchange::TableFields fields(table);
    const std::vector<Contact> before = AllContacts(data);
    table.MoveTo(table.RowOfKey(jonathan));
    table.Delete();
    // Settles the deletion, so that the change count starts at zero and would show anything
    // ApplyMerge did, even to Jon's record, which still exists.
    table.MergeChangeLog();
    EXPECT_FALSE(ApplyMerge(table, fields, {jon, jonathan}, Make({{F::LastName, "Changed"}})));
    EXPECT_EQ(table.ChangeCount(), 0);
    EXPECT_EQ(AllContacts(data), std::vector<Contact>({before[0], before[1]}));
}

} // namespace
