#include "TestTable.h"
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

class QuickSearchTest : public ::testing::Test {
protected:
    QuickSearchTest() {
        CreateTestTable(ds);
        AddRow(ds, {"Müller", "Hans", "Łódź"});
        AddRow(ds, {"MÜLLER", "Eva", "Berlin"});
        AddRow(ds, {"Muller-Smith", "Ann", "Oslo"});
        AddRow(ds, {"Dvořák", "Antonín", "Praha"});
    }
    Names Search(const std::string& text) {
        ds.SetQuickSearch(text);
        return Column(ds);
    }

    dataset::DataSet ds;
};

TEST_F(QuickSearchTest, EveryWordMustOccurInSomeFieldCaseAndAccentsIgnored) {
    EXPECT_EQ(Search("muller"), (Names{"Müller", "MÜLLER", "Muller-Smith"}));
    EXPECT_EQ(Search("lodz MULLER"), Names{"Müller"});
    EXPECT_EQ(Search("  hans   łódź "), Names{"Müller"});
    EXPECT_EQ(Search("antonin dvorak"), Names{"Dvořák"});
    EXPECT_EQ(Search("hans berlin"), Names{});  // two records, not one
    EXPECT_EQ(Search("hanslodz"), Names{});     // a word never spans two fields
    EXPECT_EQ(Search(" "), (Names{"Müller", "MÜLLER", "Muller-Smith", "Dvořák"}));
    EXPECT_FALSE(ds.Filtered());
}

TEST_F(QuickSearchTest, TypingOnNarrowsAndDeletingWidensAgain) {
    EXPECT_EQ(Search("m").size(), 3u);
    EXPECT_EQ(Search("mul").size(), 3u);
    // Only MÜLLER has both parts: mul in the last name and ber in Berlin.
    EXPECT_EQ(Search("mul ber"), Names{"MÜLLER"});
    EXPECT_EQ(Search("mul"), (Names{"Müller", "MÜLLER", "Muller-Smith"}));
    EXPECT_EQ(Search("mux"), Names{});
    EXPECT_EQ(Search(""), (Names{"Müller", "MÜLLER", "Muller-Smith", "Dvořák"}));
    // A record posted while narrowed is there when the letters are taken back.
    EXPECT_EQ(Search("mu").size(), 3u);
    EXPECT_EQ(Search("mull").size(), 3u);
    // Mulder lacks mull, so posting it leaves that count at 3; the shorter mul and mu must find
    // it.
    AddRow(ds, {"Mulder"});
    EXPECT_EQ(Search("mul"), (Names{"Müller", "MÜLLER", "Muller-Smith", "Mulder"}));
    EXPECT_EQ(Search("mull").size(), 3u);
    EXPECT_EQ(Search("mu").size(), 4u);
}

TEST_F(QuickSearchTest, WorksTogetherWithTheFilterAndFollowsEdits) {
    // Both conditions must hold: Dvořák passes the filter through Praha but lacks muller, and
    // Müller matches the text but has the city Łódź.
    ds.SetFilter("City = 'Oslo' OR City = 'Praha'");
    ds.SetFiltered(true);
    EXPECT_EQ(Search("muller"), Names{"Muller-Smith"});
    ds.SetFiltered(false);
    EXPECT_EQ(Column(ds), (Names{"Müller", "MÜLLER", "Muller-Smith"}));

    EXPECT_EQ(Search("praha"), Names{"Dvořák"});
    // Changing Praha to Brno makes the record fail the search still in force, so Post must drop it
    // from the rows.
    ds.Edit();
    ds.FieldByName("City").SetText("Brno");
    ds.Post();
    EXPECT_EQ(Column(ds), Names{});
    EXPECT_EQ(Search("brno"), Names{"Dvořák"});
    ds.Append();
    ds.FieldByName("LastName").SetText("Brnovic");
    ds.Post();
    EXPECT_EQ(Column(ds), (Names{"Dvořák", "Brnovic"}));
    ds.Delete();
    EXPECT_EQ(Column(ds), Names{"Dvořák"});
}

// A search asked to give way, anew or narrowing what is shown, changes nothing; asked again, it finds. The
// same with every text folded ahead, when the search reads them on several threads.
TEST_F(QuickSearchTest, ASearchThatGivesWayChangesNothing) {
    for (int i = 0; i < 5000; ++i)
        AddRow(ds, {"Filler"});
    const Names muller{"Müller", "MÜLLER", "Muller-Smith"};
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "folded ahead" : "folded as searched");
        if (prepared) {
            AddRow(ds, {"Muller-Smith", "Joe"});
            while (ds.PrepareQuickSearch(1000)) {
            }
        }
        EXPECT_EQ(Search("muller").size(), muller.size() + (prepared ? 1 : 0));
        for (const char* text : {"dvorak", "muller-s"}) {
            SCOPED_TRACE(text);
            int asked = 0;
            EXPECT_FALSE(ds.SetQuickSearch(text, [&] { return ++asked > 0; }));
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(ds.QuickSearchText(), "muller");
            EXPECT_EQ(Column(ds).size(), muller.size() + (prepared ? 1 : 0));
        }
        EXPECT_TRUE(ds.SetQuickSearch("muller-s", [] { return false; }));
        EXPECT_EQ(Column(ds), prepared ? (Names{"Muller-Smith", "Muller-Smith"}) : Names{"Muller-Smith"});
        EXPECT_EQ(Search("dvorak"), Names{"Dvořák"});
    }
}

// Records whose texts are all ASCII are searched in their packed bytes, where a word may also seem to lie
// across a value's end and the next length, or in a date's bytes: only a word within one text counts.
TEST(QuickSearchInPlace, FindsWordsOnlyWithinOneText) {
    dataset::DataSet ds;
    ds.AddFieldDef({"Note", dataset::FieldType::String, 100, false});
    ds.AddFieldDef({"Name", dataset::FieldType::String, 100, false});
    ds.AddFieldDef({"MeetingDate", dataset::FieldType::DateTime, 0, false});
    ds.CreateDataSet();
    // A length of 65 is stored as the byte 'A'; the date's last two bytes are 'F' and 'A'.
    AddRow(ds, {"Club", std::string(65, 'z')});
    AddRow(ds, {"Thomas", "Lee"});
    ds.Last();
    ds.Edit();
    ds.FieldByName("MeetingDate").SetDateTime(2883584.0);
    ds.Post();
    AddRow(ds, {"Smith", "Ann"});
    AddRow(ds, {"Clüb Müller", "Ann"});
    const struct {
        std::string typed;
        Names found;
    } cases[] = {
        {"club", {"Club", "Clüb Müller"}},
        {"CLÜB", {"Club", "Clüb Müller"}},
        {"ba", {}},                        // "Club", then the length 'A'
        {"fa", {}},                        // the date
        {"zzzzzzzzzzzzzzzzzzz", {"Club"}}, // a word at a time, to the end of the record
        {std::string(66, 'z'), {}},
        {"as", {"Thomas"}},
        {"smith ann", {"Smith"}},
        {"smithann", {}},
        {"mith nn", {"Smith"}},
        {"ann muller", {"Clüb Müller"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ds.SetQuickSearch(c.typed);
        EXPECT_EQ(Column(ds), c.found);
    }
}

} // namespace
