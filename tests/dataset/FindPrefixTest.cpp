// What typing in the grid finds: the next row whose value in the sorted field begins with the typed text,
// case and accents ignored.
#include "TestTable.h"
#include <gtest/gtest.h>

using namespace dataset;

namespace {

class FindPrefixTest : public testing::Test {
protected:
    void SetUp() override {
        CreateTestTable(ds);
        // LastName, FirstName, City; sorted by LastName: Adams, Eberhard, Ébert, Émile, emma, Eric, Zoe.
        for (const auto& [last, first, city] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"Zoe", "Ann", "Paris"},
                 {"Émile", "Bob", "Rome"},
                 {"emma", "Cy", "Paris"},
                 {"Adams", "Dan", "Paris"},
                 {"Ébert", "Eve", "Paris"},
                 {"Eberhard", "Fay", "Rome"},
                 {"Eric", "Gus", "Paris"}})
            AddRow(ds, {last, first, city});
        ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
        ds.AddIndex("NameDesc", "LastName", {.descending = true, .caseInsensitive = true});
        ds.AddIndex("City", "City", {.caseInsensitive = true});
        ds.SetIndexName("Name");
    }
    // The last name of the row found, or "-".
    std::string Found(std::string_view prefix, int from) {
        const int row = ds.FindPrefix(prefix, from);
        return row < 0 ? "-" : ds.RowText(row, 0);
    }
    DataSet ds;
};

TEST_F(FindPrefixTest, FindsFromTheGivenRowOnAndGoesRound) {
    const struct {
        const char* prefix;
        int from;
        const char* found;
    } cases[] = {
        {"e", 0, "Eberhard"},  // the first of several
        {"e", 2, "Ébert"},     // from a row that matches: that row
        {"É", 0, "Eberhard"},  // accents ignored: E is found for É
        {"e", 7, "Eberhard"},  // past the last row: from the top
        {"eb", 2, "Ébert"},    // the next one after the current
        {"EB", 3, "Eberhard"}, // none after: round to the first
        {"émi", 0, "Émile"},   // an accent typed finds with or without
        {"emi", 0, "Émile"},
        {"ZOE", 0, "Zoe"},     // the whole value
        {"zoey", 0, "-"},      // longer than the value
        {"x", 3, "-"},
        {"", 3, "Émile"},      // nothing typed: the row itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.prefix, c.from), c.found) << c.prefix << " from " << c.from;
}

TEST_F(FindPrefixTest, FollowsTheOrderItsDirectionAndTheFilter) {
    ds.SetIndexName("NameDesc"); // Zoe, Eric, emma, Émile, Ébert, Eberhard, Adams
    EXPECT_EQ(ds.FindPrefix("e", 0), 1);
    EXPECT_EQ(Found("e", 2), "emma");
    EXPECT_EQ(Found("eb", 2), "Ébert");
    EXPECT_EQ(Found("eb", 6), "Ébert");

    ds.SetFilter("City = 'Paris'");
    ds.SetFiltered(true); // Zoe, Eric, emma, Ébert, Adams
    EXPECT_EQ(Found("eb", 1), "Ébert");
    EXPECT_EQ(ds.FindPrefix("eberh", 0), -1); // Eberhard lives in Rome
    EXPECT_EQ(Found("a", 0), "Adams");

    ds.SetIndexName("City"); // the column sorted: Paris, found from the row on
    EXPECT_EQ(ds.FindPrefix("par", 2), 2);
    EXPECT_EQ(ds.FindPrefix("rome", 0), -1);
}

TEST_F(FindPrefixTest, WithoutAnIndexTheFirstFieldIsSearchedInStoredOrder) {
    ds.SetIndexName(""); // Zoe, Émile, emma, Adams, Ébert, Eberhard, Eric
    EXPECT_EQ(ds.FindPrefix("e", 0), 1);
    EXPECT_EQ(ds.FindPrefix("e", 3), 4);
    EXPECT_EQ(ds.FindPrefix("z", 1), 0);
    EXPECT_EQ(ds.FindPrefix("q", 0), -1);
}

TEST(FindPrefixDates, ADateFieldIsSearchedInItsTextForm) {
    DataSet ds;
    CreateTestTable(ds);
    AddRow(ds, {"a", "", "", "", "12/24/2023"});
    AddRow(ds, {"b", "", "", "", ""});
    AddRow(ds, {"c", "", "", "", "1/5/2024"});
    ds.AddIndex("When", "MeetingDate", {});
    ds.SetIndexName("When"); // the empty date first, then by date
    EXPECT_EQ(ds.RowText(ds.FindPrefix("1/", 0), 0), "c");
    EXPECT_EQ(ds.RowText(ds.FindPrefix("12", 0), 0), "a");
    EXPECT_EQ(ds.FindPrefix("3", 0), -1);
}

} // namespace
