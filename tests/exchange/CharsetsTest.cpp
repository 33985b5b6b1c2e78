/*
 * Checks the conversion of text in other encodings to UTF-8, the test for valid UTF-8 and the
 * cutting of text between characters.
 */
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "platform/Utf16.h"
#include <gtest/gtest.h>

using namespace exchange;

// Besides cut and stray bytes, the invalid cases cover overlong forms (C0 AF, E0 80 AF), a
// surrogate (ED A0 80) and a value above U+10FFFF (F4 90 80 80).
TEST(Utf8, TellsValidFromInvalid) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},           {"M\xC3\xBCller", true},    {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true}, {"M\xFCller", false},        {"\xC3", false},
        {"\xC0\xAF", false},       {"\xE0\x80\xAF", false},     {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false},        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, ConvertsWindows1252AndUnknownText) {
    // Byte 81 has no character in Windows-1252 and becomes the control character U+0081, written
    // C2 81.
    EXPECT_EQ(platform::Utf8FromWestern("M\xFCller \x80 \x93q\x94 \x81"), "Müller € “q” \xC2\x81");
    EXPECT_EQ(Utf8FromUnknown("M\xC3\xBCller"), "Müller");  // already UTF-8: kept
    EXPECT_EQ(Utf8FromUnknown("M\xFCller"), "Müller");      // not UTF-8: Windows-1252
    EXPECT_EQ(Utf8FromCharset("Gr\xFC\xDF", "ISO-8859-1"), "Grüß");
    EXPECT_EQ(Utf8FromCharset("Gr\xC3\xBC\xC3\x9F", "utf-8"), "Grüß");
    EXPECT_EQ(Utf8FromLatin1("\xE9"), "é");
    // "a😀" in UTF-16 both ways, and an unpaired surrogate.
    EXPECT_EQ(platform::Utf8FromUtf16Bytes(std::string("a\0\x3D\xD8\x00\xDE", 6), false), "a😀");
    // The last argument is true when the high byte comes first. The lengths are given because the
    // texts contain zero bytes.
    EXPECT_EQ(platform::Utf8FromUtf16Bytes(std::string("\0a\xD8\x3D\xDE\x00", 6), true), "a😀");
    // The high surrogate D83D is followed by a plain b, so it becomes U+FFFD and the b is kept.
    EXPECT_EQ(platform::Utf8FromUtf16Bytes(std::string("\x3D\xD8" "b\0", 4), false), "\xEF\xBF\xBD" "b");
}

TEST(Utf8, CutsBetweenCharacters) {
    EXPECT_EQ(platform::Utf8Prefix("Müller", 2, std::string_view::npos), "Mü");
    EXPECT_EQ(platform::Utf8Prefix("€😀x", 2, std::string_view::npos), "€😀");
    EXPECT_EQ(platform::Utf8Prefix("short", 50, std::string_view::npos), "short");
    EXPECT_EQ(platform::Utf8Prefix("a\xFF" "b", 2, std::string_view::npos), "a\xFF"); // a stray byte counts as one character
    EXPECT_EQ(platform::Utf8Length("Ελλάδα😀"), 7u);

    const std::string s = "ab€😀";                       // bytes: a b | E2 82 AC | F0 9F 98 80
    // Indexed by the limit: 3 and 4 fall inside the euro sign and go back to its start at 2, while
    // 10 lies past the end and gives the length, 9.
    const std::size_t expected[] = {0, 1, 2, 2, 2, 5, 5, 5, 5, 9, 9};
    for (std::size_t max = 0; max < std::size(expected); ++max)
        EXPECT_EQ(platform::CharacterBoundaryAtOrBefore(s, max), expected[max]) << max;
}
