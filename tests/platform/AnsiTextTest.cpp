/*
 * Tests the conversions between UTF-16, the system's ANSI code page and UTF-8. Utf16Le turns
 * literals into the little-endian bytes that the converter takes, and tables of cases give the
 * expected text. The results hold for code page 1252, which on Windows one test confirms first, so
 * that a wrong setting shows up by name.
 */
#include "platform/AnsiText.h"
#include <gtest/gtest.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Puts the low byte of each unit first whatever the byte order of the machine: 0x20AC becomes AC
// 20. Surrogates are passed on unchecked, which the cases with a lone one need.
std::vector<std::uint8_t> Utf16Le(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

#ifdef _WIN32
// The expectations below are those of Windows-1252, the code page the tests run in.
TEST(AnsiText, SystemCodePageIsWestern) {
    EXPECT_EQ(GetACP(), 1252u);
}
#endif

struct Case {
    std::u16string_view utf16;
    std::string_view ansi;
};

TEST(AnsiText, ConvertsToTheCodePage) {
    const Case cases[] = {
        {u"", ""},
        {u"Card 14001", "Card 14001"},
        {u"caf\u00e9 \u00ff", "caf\xe9 \xff"},
        {u"\u20ac \u2122 \u0178", "\x80 \x99 \x9f"},
        {u"\u4e2d\u6587", "??"}, // no Western form
        {u"a\xd800z", "a?z"},    // a high surrogate alone
        {u"a\xdc00z", "a?z"},    // a low surrogate alone
        {u"end\xd800", "end?"},  // cut off after a high surrogate
        {std::u16string_view(u"a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        const auto bytes = Utf16Le(c.utf16);
        // The byte count is printed too, since a text with a zero in it may look cut off.
        EXPECT_EQ(platform::AnsiFromUtf16Le(bytes), c.ansi)
            << "case of " << c.ansi.size() << " bytes: " << c.ansi;
    }
}

TEST(AnsiText, ConvertsTheCodePageToUtf8) {
    struct Utf8Case {
        std::string_view ansi;
        std::string_view utf8;
    };
    const Utf8Case cases[] = {
        {"", ""},
        {"plain ASCII ~", "plain ASCII ~"},
        {"zo\xeb", "zo\xc3\xab"},
        {"\x80 \x99 \x9f", "\xe2\x82\xac \xe2\x84\xa2 \xc5\xb8"},
        {"\xa0\xff", "\xc2\xa0\xc3\xbf"},
        {"\x81\x8d", "\xc2\x81\xc2\x8d"}, // unassigned: the C1 controls of the same number
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(platform::Utf8FromAnsi(c.ansi), c.utf8) << c.ansi;
}

TEST(AnsiText, ReadsUnitsAtAnOddAddress) {
    // One filler byte in front moves the first unit to an odd address, so a converter that read
    // the bytes as aligned char16_t would break the alignment rule.
    std::vector<std::uint8_t> bytes = {0xEE};
    const auto units = Utf16Le(u"Odd");
    bytes.insert(bytes.end(), units.begin(), units.end());
    EXPECT_EQ(platform::AnsiFromUtf16Le(std::span(bytes).subspan(1)), "Odd");
}

} // namespace
