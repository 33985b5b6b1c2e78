/*
 * Checks how the program's settings, a data file name and a list of search strings, are loaded on
 * construction and written by Save. The list is stored as a count in SearchString and as items in
 * SearchString0, SearchString1 and so on, and the count alone decides how many items are read. The
 * tests prepare or inspect these values through the raw helpers, and build a new TVantoroDirOption
 * where they need to see what the next start would load.
 */
#include "directory/settings/VantoroDirOption.h"
#include "tests/support/RawRegistry.h"
#include <gtest/gtest.h>
#include <climits>

namespace {

using Strings = std::vector<std::string>;

// The program's own key; the tests holding the "registry" lock may change it.
const std::string company = "SOFTWARE\\ZezadodezeVantoro";
const std::string key = company + "\\VantoroDir";

class VantoroDirOptionTest : public ::testing::Test {
protected:
    // Deletes from the company key down, so a test can tell "nothing written" by that key's
    // absence.
    void SetUp() override { raw::deleteTree(company); }
    void TearDown() override { raw::deleteTree(company); }

    // Item numbers start at 0 and are written in decimal, so the eleventh item is SearchString10.
    static std::string itemName(int index) {
        std::string name = "SearchString";
        return name += std::to_string(index);
    }
    // The count has the items' common name without a number.
    static void storeCount(DWORD count) { raw::set(key, "SearchString", REG_DWORD, raw::dword(count)); }
    static void storeItem(int index, std::string_view text) {
        raw::set(key, itemName(index), REG_SZ, raw::utf16(text));
    }
};

// Only the shape of the examples is checked: a last and first name joined by AND in brackets,
// ending in a wildcard, and then the same text extended by OR and a city. Calling rfind with
// position 0 and expecting 0 tests for a beginning.
TEST_F(VantoroDirOptionTest, FirstStartGivesTheTwoExamplesAndWritesNothing) {
    TVantoroDirOption options;
    EXPECT_EQ(options.DataFile, "");
    ASSERT_EQ(options.SearchStrings.size(), 2u);
    const std::string& first = options.SearchStrings[0];
    EXPECT_EQ(first.rfind("(LastName='", 0), 0u) << first;
    EXPECT_NE(first.find("' AND FirstName='"), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.size() - 3), "*')") << first;
    EXPECT_EQ(options.SearchStrings[1].rfind(first + " OR (City='", 0), 0u) << options.SearchStrings[1];
    EXPECT_FALSE(raw::keyExists(company));
}

// An empty DataFile is written too, as an empty text. Loading afterwards gives the same list, now
// from the registry instead of the built-in examples.
TEST_F(VantoroDirOptionTest, SaveAfterTheFirstStartCreatesTheKeyWithTheExamples) {
    TVantoroDirOption options;
    options.Save();
    EXPECT_EQ(raw::get(key, "DataFile"), raw::text(""));
    EXPECT_EQ(raw::get(key, "SearchString0"), raw::text(options.SearchStrings[0]));
    EXPECT_EQ(raw::get(key, "SearchString1"), raw::text(options.SearchStrings[1]));
    EXPECT_EQ(raw::get(key, "SearchString"), (raw::Value{REG_DWORD, raw::dword(2)}));
    EXPECT_EQ(TVantoroDirOption().SearchStrings, options.SearchStrings);
}

// The items a, b and c are present in each case, so the count makes the difference. A count of 0,
// none at all or one of the wrong type gives the examples. 0xFFFFFFFF reads as -1 and gives an
// empty list. A count of 5 gives a, b, c and two empty strings for the missing items.
TEST_F(VantoroDirOptionTest, TheStoredCountDecidesTheList) {
    const Strings examples = TVantoroDirOption().SearchStrings;
    struct Case {
        const char* what;
        std::optional<raw::Value> count;
        Strings expected;
    } cases[] = {
        {"count 0", raw::Value{REG_DWORD, raw::dword(0)}, examples},
        {"count -1", raw::Value{REG_DWORD, raw::dword(0xFFFFFFFF)}, {}},
        {"count 5", raw::Value{REG_DWORD, raw::dword(5)}, {"a", "b", "c", "", ""}},
        {"count 3", raw::Value{REG_DWORD, raw::dword(3)}, {"a", "b", "c"}},
        {"count as text", raw::text("3"), examples},
        {"no count", std::nullopt, examples},
    };
    for (const auto& c : cases) {
        raw::deleteTree(company);
        for (int i = 0; i < 3; ++i)
            storeItem(i, std::string(1, static_cast<char>('a' + i)));
        if (c.count)
            raw::set(key, "SearchString", c.count->type, c.count->data);
        EXPECT_EQ(TVantoroDirOption().SearchStrings, c.expected) << c.what;
    }
}

// An item of the wrong type keeps its place as an empty string, so the ones after it don't move
// up.
TEST_F(VantoroDirOptionTest, AnItemStoredAsAnIntegerReadsAsEmpty) {
    storeCount(3);
    storeItem(0, "first");
    raw::set(key, "SearchString1", REG_DWORD, raw::dword(42));
    storeItem(2, "third");
    EXPECT_EQ(TVantoroDirOption().SearchStrings, (Strings{"first", "", "third"}));
}

// Twelve items reach the two-digit names SearchString10 and SearchString11.
TEST_F(VantoroDirOptionTest, ItemsBeyondTheTenthKeepTheirDecimalNames) {
    Strings many;
    for (int i = 0; i < 12; ++i)
        many.push_back(std::string("s") += std::to_string(i));
    TVantoroDirOption options;
    options.SearchStrings = many;
    options.Save();
    EXPECT_EQ(raw::get(key, "SearchString10"), raw::text("s10"));
    EXPECT_EQ(TVantoroDirOption().SearchStrings, many);
}

// Save doesn't remove surplus items: "4" and "5" stay in the registry, but the new count of 3
// keeps them from being read.
TEST_F(VantoroDirOptionTest, SavingFiveThenThreeLeavesTheOldItemsButReadsThree) {
    TVantoroDirOption options;
    options.SearchStrings = {"1", "2", "3", "4", "5"};
    options.Save();
    options.SearchStrings = {"x", "y", "z"};
    options.Save();
    EXPECT_EQ(raw::get(key, "SearchString3"), raw::text("4"));
    EXPECT_EQ(raw::get(key, "SearchString4"), raw::text("5"));
    EXPECT_EQ(raw::get(key, "SearchString"), (raw::Value{REG_DWORD, raw::dword(3)}));
    EXPECT_EQ(TVantoroDirOption().SearchStrings, (Strings{"x", "y", "z"}));
}

// The variable must survive loading and saving unexpanded; otherwise the path would be fixed to
// one user's folder.
TEST_F(VantoroDirOptionTest, DataFileIsKeptAsStoredThroughSave) {
    raw::set(key, "DataFile", REG_EXPAND_SZ, raw::utf16("%APPDATA%\\Data.dat", true));
    TVantoroDirOption options;
    EXPECT_EQ(options.DataFile, "%APPDATA%\\Data.dat");
    options.Save();
    EXPECT_EQ(raw::get(key, "DataFile"), raw::text("%APPDATA%\\Data.dat"));
}

// Empty strings are proper entries at the start and at the end of the list, and aren't skipped or
// trimmed away.
TEST_F(VantoroDirOptionTest, EmptyStringsRoundTrip) {
    TVantoroDirOption options;
    options.SearchStrings = {"", "LastName='A*'", ""};
    options.Save();
    EXPECT_EQ(raw::get(key, "SearchString0"), raw::text(""));
    EXPECT_EQ(TVantoroDirOption().SearchStrings, options.SearchStrings);
}

// A key without write access still loads, and Save leaves the count and the items as they were
// without raising an error.
TEST_F(VantoroDirOptionTest, AReadOnlyKeyStillGivesTheSavedStrings) {
    TVantoroDirOption options;
    options.SearchStrings = {"City='Oslo'"};
    options.Save();
    raw::makeReadOnly(key);

    TVantoroDirOption reread;
    EXPECT_EQ(reread.SearchStrings, Strings{"City='Oslo'"});
    reread.SearchStrings = {"other", "strings"};
    reread.Save();
    EXPECT_EQ(TVantoroDirOption().SearchStrings, Strings{"City='Oslo'"});
}

// Loading stops at 10000 entries whatever the count says; INT_MAX would ask for over two billion
// reads. Only item 0 is stored, so the last entry is empty.
TEST_F(VantoroDirOptionTest, ADamagedHugeCountDoesNotHangTheStart) {
    storeCount(INT_MAX);
    storeItem(0, "kept");
    Strings list = TVantoroDirOption().SearchStrings;
    ASSERT_EQ(list.size(), 10000u);
    EXPECT_EQ(list.front(), "kept");
    EXPECT_EQ(list.back(), "");
}

} // namespace
