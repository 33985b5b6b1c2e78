/*
 * Checks which records a filter text lets through, how faulty texts are reported, and how the
 * filter acts on the view, the current row and posted records. The text and the switch are
 * separate state: SetFilter parses and stores the text, SetFiltered puts it in force, and the Find
 * methods use the text even while the switch is off. The tests share a fixture of six rows, made
 * afresh for each test, and compare the last names still visible with the expected ones.
 */
#include "TestTable.h"
#include "platform/DateTime.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace dataset;
using Strings = std::vector<std::string>;

namespace {

class FilterTest : public testing::Test {
protected:
    // The cities put Paris at rows 0, 2 and 4, which the Find test relies on. The last two rows
    // hold a literal star in Zip, to tell a star in the data from a star in the filter.
    void SetUp() override {
        CreateTestTable(ds);
        AddRow(ds, {"Jones", "Ann", "Paris", "75001"});
        AddRow(ds, {"Johnson", "Bob", "Rome", "00100"});
        AddRow(ds, {"jones", "Al", "Paris", ""});
        AddRow(ds, {"Smith", "Jo", "Oslo", "0150"});
        AddRow(ds, {"J", "O'Neil", "Paris", "*"});
        AddRow(ds, {"", "Zed", "Rome", "JO*"});
    }
    // An accepted text gives the word "accepted", which matches no expected message, so the
    // comparison fails and shows what happened. Exceptions of other types pass through and fail
    // the test.
    std::string Rejection(const std::string& text) {
        try {
            ds.SetFilter(text);
        } catch (const EFilterError& e) {
            return e.what();
        }
        return "accepted";
    }
    // Leaves the filter switched on after it returns. Some tests call it just for that and ignore
    // the result.
    Strings Passing(const std::string& text) {
        ds.SetFilter(text);
        ds.SetFiltered(true);
        return Column(ds);
    }
    DataSet ds;
};

struct Accepted {
    const char* text;
    Strings lastNames;
};

TEST_F(FilterTest, AcceptedTextsLetThroughTheRightRecords) {
    // AND binds tighter than OR. In City = 'Oslo' OR City = 'Paris' AND FirstName = 'Al' the AND
    // pair is taken first, giving jones and Smith; reading from left to right would give jones
    // alone. A star is a prefix match only at the end of a text of at least two characters, and a
    // doubled quote stands for one quote.
    const Accepted cases[] = {
        {"", {"Jones", "Johnson", "jones", "Smith", "J", ""}},
        {"   ", {"Jones", "Johnson", "jones", "Smith", "J", ""}},
        {"LastName = 'Jones'", {"Jones"}},
        {"LastName='Jones'", {"Jones"}},
        {"LastName  =   'jones'", {"jones"}},
        {"LastName = 'J*'", {"Jones", "Johnson", "J"}},
        {"LastName = 'Jo*'", {"Jones", "Johnson"}},
        {"LastName = 'Jones*'", {"Jones"}},
        {"LastName = 'jo*'", {"jones"}},
        {"Zip = '*'", {"J"}},  // one character: no prefix match
        {"Zip = 'JO*'", {""}}, // the prefix "JO"
        {"LastName = ''", {""}},
        {"City = 'Paris' AND FirstName = 'A*'", {"Jones", "jones"}},
        {"City = 'Rome' OR City = 'Oslo'", {"Johnson", "Smith", ""}},
        {"(LastName='Jo*' AND FirstName='A*') OR (City='Oslo')", {"Jones", "Smith"}},
        {"LastName='J*' AND (City='Rome' OR FirstName='O''Neil')", {"Johnson", "J"}},
        {"((LastName = 'Smith'))", {"Smith"}},
        {"lastname = 'Smith' and CITY = 'Oslo'", {"Smith"}},
        {"City = 'Paris' AND FirstName = 'Ann' OR City = 'Oslo'", {"Jones", "Smith"}},
        {"City = 'Oslo' OR City = 'Paris' AND FirstName = 'Al'", {"jones", "Smith"}},
        {"FirstName = 'Jo'", {"Smith"}},
        {"Zip = '0*'", {"Johnson", "Smith"}},
    };
    for (const Accepted& c : cases) {
        Strings expected = c.lastNames;
        Strings got = Passing(c.text);
        // Sorting both sides leaves the order of records out of the comparison, while a missing or
        // repeated name still shows.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.text;
    }
}

struct Rejected {
    const char* text;
    const char* message;
};

TEST_F(FilterTest, RejectedTextsSayWhatAndWhere) {
    // Positions count from 1. In LastName 'x' the name takes 1 to 8 and the blank 9, so the
    // missing '=' is reported at 10. Something missing at the end is reported one past the last
    // character, and an unclosed quote at the place where it opens. ANDCity is reported as a whole
    // word, since a keyword must end before the next name begins.
    const Rejected cases[] = {
        {"Foo = 'x'", "Field 'Foo' not found"},
        {"LastName = 'x' AND Foo = 'y'", "Field 'Foo' not found"},
        {"(LastName = 'x' AND FirstName = 'y'", "Missing closing parenthesis at position 36"},
        {"((LastName = 'x')", "Missing closing parenthesis at position 18"},
        {"LastName = 'x')", "Unexpected closing parenthesis at position 15"},
        {"LastName 'x'", "'=' expected after field 'LastName' at position 10"},
        {"LastName", "'=' expected after field 'LastName' at position 9"},
        {"LastName = x", "Quoted text expected at position 12"},
        {"LastName =", "Quoted text expected at position 11"},
        {"LastName = 'x", "Missing closing quote for the text at position 12"},
        {"LastName = 'x' AND", "Field name expected at position 19"},
        {"LastName = 'x' OR ()", "Field name expected at position 20"},
        {"= 'x'", "Field name expected at position 1"},
        {"LastName = 'x' City = 'y'", "AND or OR expected at position 16"},
        {"LastName = 'x' ANDCity = 'y'", "AND or OR expected at position 16"},
        {"LastName <> 'x'", "'=' expected after field 'LastName' at position 10"},
    };
    for (const Rejected& c : cases)
        EXPECT_EQ(Rejection(c.text), c.message) << c.text;
}

TEST_F(FilterTest, NamesInAnyScriptMatchAndPositionsCountCharacters) {
    AddRow(ds, {"Łódź", "山田", "Ålesund", "ł"});
    EXPECT_EQ(Passing("FirstName = '山田'"), Strings{"Łódź"});
    EXPECT_EQ(Passing("LastName = 'Łó*' AND Zip = 'ł*'"), Strings{"Łódź"});
    EXPECT_EQ(Passing("City = 'ålesund'"), Strings{}); // case-sensitive
    // In the first text the value with its quotes takes positions 12 to 17, so City stands at 19.
    // Counting UTF-8 bytes would give 22, because three of the letters take two bytes.
    const Rejected cases[] = {
        {"LastName = 'Łódź' City = 'y'", "AND or OR expected at position 19"},
        {"FirstName = '山田太郎", "Missing closing quote for the text at position 13"},
        {"City = 'Ålesund' OR 山田 = 'x'", "Field name expected at position 21"},
    };
    for (const Rejected& c : cases)
        EXPECT_EQ(Rejection(c.text), c.message) << c.text;
}

TEST_F(FilterTest, DeepNestingIsRefusedNotCrashed) {
    // The brackets balance, so the depth alone is the reason for refusal.
    const std::string deep = std::string(5000, '(') + "LastName = 'x'" + std::string(5000, ')');
    EXPECT_THROW(ds.SetFilter(deep), EFilterError);
    std::string longChain = "LastName = 'x'";
    // Length without nesting must be accepted: 20001 conditions joined by OR. No last name is 'x',
    // so the view ends up empty.
    for (int i = 0; i < 20000; ++i)
        longChain += " OR LastName = 'x'";
    ds.SetFilter(longChain);
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST_F(FilterTest, RejectedTextKeepsTheFilterInForce) {
    Passing("City = 'Rome'");
    // The closing quote is missing. A refused text must change neither the stored text nor the
    // visible rows.
    EXPECT_THROW(ds.SetFilter("City = 'Paris"), EFilterError);
    EXPECT_EQ(ds.Filter(), "City = 'Rome'");
    EXPECT_EQ(Column(ds), (Strings{"Johnson", ""}));
}

TEST_F(FilterTest, SwitchingOffShowsEverythingAndKeepsTheText) {
    Passing("City = 'Paris'");
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(ds.Filter(), "City = 'Paris'");
    ds.SetFilter("City = 'Rome'"); // not in force while off
    EXPECT_EQ(ds.RecordCount(), 6);
    ds.SetFiltered(true);
    EXPECT_EQ(Column(ds), (Strings{"Johnson", ""}));
    ds.SetFilter("City = 'Oslo'"); // in force at once while on
    EXPECT_EQ(Column(ds), (Strings{"Smith"}));
    EXPECT_EQ(ds.CurrentRow(), 0);
}

TEST_F(FilterTest, FindUsesTheTextAlsoWhileFilteringIsOff) {
    ds.SetFilter("City = 'Paris'");
    EXPECT_FALSE(ds.Filtered());
    ASSERT_TRUE(ds.FindFirst());
    EXPECT_EQ(ds.CurrentRow(), 0);
    ASSERT_TRUE(ds.FindNext());
    EXPECT_EQ(ds.CurrentRow(), 2);
    ASSERT_TRUE(ds.FindNext());
    EXPECT_EQ(ds.CurrentRow(), 4);
    // A search without a match reports false and leaves the current row where it was.
    EXPECT_FALSE(ds.FindNext());
    EXPECT_EQ(ds.CurrentRow(), 4);
    ASSERT_TRUE(ds.FindPrior());
    EXPECT_EQ(ds.CurrentRow(), 2);
    ASSERT_TRUE(ds.FindLast());
    EXPECT_EQ(ds.CurrentRow(), 4);
    ds.SetFilter("City = 'Nowhere'");
    EXPECT_FALSE(ds.FindFirst());
    EXPECT_EQ(ds.CurrentRow(), 4);
}

TEST_F(FilterTest, PostedRecordsJoinOrLeaveTheFilteredView) {
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "stored order");
        DataSet table;
        CreateTestTable(table);
        // The rows go in before the filter is set, so the counts below start from two visible
        // records out of three.
        for (const char* city : {"Paris", "Rome", "Paris"})
            AddRow(table, {std::string("N") + city, "", city});
        if (indexed) {
            table.AddIndex("City", "City", {});
            table.SetIndexName("City");
        }
        table.SetFilter("City = 'Paris'");
        table.SetFiltered(true);
        ASSERT_EQ(table.RecordCount(), 2);
        table.Append();
        table.FieldByName("City").SetText("Paris");
        table.Post();
        EXPECT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.FieldByName("City").Text(), "Paris") << "the posted record is current";
        // Edit works on the record just posted, which is current. Changing its city to Lyon takes
        // it out of the view, so the count falls from 3 to 2.
        table.Edit();
        table.FieldByName("City").SetText("Lyon");
        table.Post();
        EXPECT_EQ(table.RecordCount(), 2);
        table.Append();
        table.FieldByName("City").SetText("Oslo");
        table.Post();
        EXPECT_EQ(table.RecordCount(), 2);
        // Records hidden by the filter are still stored: three at the start and two appended make
        // five.
        table.SetFiltered(false);
        EXPECT_EQ(table.RecordCount(), 5);
    }
}

TEST_F(FilterTest, DateFieldComparesByItsTextForm) {
    const double when = platform::EncodeDateTime(2023, 7, 14, 9, 15, 0);
    // Edit changes the current record, so the Jones row is made current first.
    ds.First();
    ds.Edit();
    ds.FieldByName("MeetingDate").SetDateTime(when);
    ds.Post();
    const std::string text = platform::DateTimeToText(when);
    EXPECT_EQ(Passing("MeetingDate = '" + text + "'"), (Strings{"Jones"}));
    // The date with a star matches whatever the time: 7/14/2023* is the beginning of 7/14/2023
    // 9:15:00 AM.
    EXPECT_EQ(Passing("MeetingDate = '" + platform::DateToText(when) + "*'"), (Strings{"Jones"}));
    // The five rows without a date compare as empty text.
    EXPECT_EQ(Passing("MeetingDate = ''").size(), 5u);
}

} // namespace
