/*
 * Checks two foldings of UTF-8 text against fixed expectations. SearchFold drops case and accents
 * and spells out ligatures, while FoldCase drops case and keeps accents. Bytes that form no valid
 * UTF-8 must come through unchanged beside text that is still folded.
 */
#include "dataset/SearchFold.h"
#include <gtest/gtest.h>

namespace {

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

} // namespace
