/*
 * Pins how file names are made from contacts and dates: the person's name comes first, then the
 * company, then a fixed word, with refused characters turned into single blanks and the ends
 * trimmed.
 */
#include "contact/FileNames.h"
#include <gtest/gtest.h>

using namespace exchange;

TEST(FileNames, ContactByNameThenCompanyThenAWord) {
    // A name that cleans down to nothing counts as missing: "..." and ".." leave no text, so
    // "Firm." is used, without its dot.
    const struct {
        const char *first, *last, *company, *name;
    } cases[] = {
        {"Émile", "Dupont", "Société Générale", "Émile Dupont"},
        {"", "Dupont", "", "Dupont"},
        {"Ann", "", "", "Ann"},
        {"", "", "Acme: \"Tools\"", "Acme Tools"},
        {" ", "", "", "contact"},
        {"", "", "", "contact"},
        {"A/B", "C\\D", "", "A B C D"},
        {"Łukasz", "Żółć?", "", "Łukasz Żółć"},
        {"...", "..", "Firm.", "Firm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactFileName(c.first, c.last, c.company), c.name) << c.first << "|" << c.last;
}

TEST(FileNames, NoCharacterWindowsRefuses) {
    EXPECT_EQ(FileNameOf("a<b>c|d*e?f:g\th\ni\x7Fj"), "a b c d e f g h i j");
    EXPECT_EQ(FileNameOf("  .name.txt. "), "name.txt");
    EXPECT_EQ(FileNameOf("\\/:*?\"<>|"), "");
}

TEST(FileNames, ExportOfADay) {
    EXPECT_EQ(ExportFileName(2027, 1, 3), "contacts 2027-01-03");
    EXPECT_EQ(ExportFileName(2030, 12, 31), "contacts 2030-12-31");
}
