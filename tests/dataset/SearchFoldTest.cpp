#include "dataset/SearchFold.h"
#include <gtest/gtest.h>

namespace {

using dataset::FindAsciiFolded;
using dataset::FoldCase;
using dataset::SearchFold;

TEST(SearchFold, NamesOfEveryScriptFoldToWhatAUserTypes) {
    struct Case {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Müller", "muller"},
        {"MÜLLER", "muller"},
        {"Łódź", "lodz"},
        {"Dvořák", "dvorak"},
        {"Ålesund", "alesund"},
        {"Straße", "strasse"},
        {"Œuvre Æsir", "oeuvre aesir"},
        {"Ζωή Παπαδοπούλου", "ζωη παπαδοπουλου"},
        {"ΟΔΥΣΣΕΑΣ", "οδυσσεασ"},
        {"Οδυσσέας", "οδυσσεασ"}, // the final sigma matches the capital
        {"Одиссеас", "одиссеас"},
        {"Ёлкин", "елкин"},
        {"山田太郎", "山田太郎"},
        {"ﬁnance Ｍａｉｌ", "finance mail"},
        {"E\xCC\x81mile", "emile"}, // a decomposed accent
        {"O'Neil-Smith 42", "o'neil-smith 42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchFold(c.text), c.folded) << c.text;
}

TEST(SearchFold, BytesThatAreNotUtf8PassThrough) {
    // E9 lacks its continuation bytes, C3 is followed by a space, ED A0 80 encodes a surrogate,
    // and F8 starts no UTF-8 sequence.
    const std::string bad = "Caf\xE9 \xC3 \xED\xA0\x80 \xF8\x88";
    EXPECT_EQ(SearchFold(bad), "caf\xE9 \xC3 \xED\xA0\x80 \xF8\x88");
    EXPECT_EQ(SearchFold("\xC3\xA9\xC3"), "e\xC3"); // a sequence cut at the end
}

TEST(SearchFold, CaseFoldingKeepsTheAccents) {
    EXPECT_EQ(FoldCase("Émile ÅLESUND"), "émile ålesund");
    // ß becomes ss here too, so folded text can have more letters than its source.
    EXPECT_EQ(FoldCase("Straße"), "strasse");
    EXPECT_EQ(FoldCase("ΣΟΦΊΑ"), "σοφία");
}

// An ASCII text searched without a folded copy finds what a search of its folding finds, wherever the word
// lies against the bytes read at once (a machine word).
TEST(SearchFold, AWordIsFoundInATextReadWithItsCapitalsSmall) {
    constexpr std::size_t none = std::string_view::npos;
    const std::string high(9, '\xC1'); // a letter's bits but for the top one
    struct Case {
        std::string text;
        std::string word;
        std::size_t from;
        std::size_t found;
    } cases[] = {
        {"Smith", "smith", 0, 0},
        {"Smit", "smith", 0, none},
        {"abcdefgHijklmnop", "hi", 0, 7},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "xyz", 0, 23},
        {"SSSSSSSSSSSSSSSM", "sm", 0, 14},
        {"abab", "ab", 1, 2},
        {"a.b", "ab", 0, none},
        {high + "b", "ab", 0, none},
        {high + "ab", "ab", 0, 9},
        {"\xDB"
         "Zebra and more",
         "zebra", 0, 1}, // no carry out of the byte before
        {"Stra\xC3\x9F"
         "e",
         "\xC3\x9F"
         "e",
         0, 4},
        {"Gr\xC3\xBC\xC3\x9F"
         "e aus",
         "aus", 0, 8},
        {"x", "", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAsciiFolded(c.text, c.word, c.from), c.found) << c.text << " / " << c.word;
}

} // namespace
