#include "platform/Utf8.h"
#include "platform/Utf16.h"
#include <gtest/gtest.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using platform::Utf8Length;
using platform::Utf8Prefix;

std::vector<std::uint8_t> Utf16Le(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

#ifdef _WIN32
// The test programs carry the programs' manifest, so they run with the code page the programs run with.
TEST(Utf8, IsTheProgramsCodePage) {
    EXPECT_EQ(GetACP(), 65001u);
}
#endif

TEST(Utf8, FromUtf16) {
    const struct {
        std::u16string_view utf16;
        std::string_view utf8;
    } cases[] = {
        {u"", ""},
        {u"Card 14001", "Card 14001"},
        {u"Łukasz Wróblewski", "Łukasz Wróblewski"},
        {u"Ζωή 山田太郎", "Ζωή 山田太郎"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"}, // beyond the basic plane: one character of four bytes
        {u"a\xd800z", "a\uFFFDz"},           // a high surrogate alone
        {u"a\xdc00z", "a\uFFFDz"},           // a low surrogate alone
        {u"end\xd800", "end\uFFFD"},         // cut off after a high surrogate
        {std::u16string_view(u"a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Utf8FromUtf16Bytes(Utf16Le(c.utf16)), c.utf8) << c.utf8;
}

TEST(Utf8, FromUtf16AtAnOddAddress) {
    std::vector<std::uint8_t> bytes = {0xEE};
    const auto units = Utf16Le(u"Odd é");
    bytes.insert(bytes.end(), units.begin(), units.end());
    bytes.push_back(0x41); // an odd last byte is no unit
    EXPECT_EQ(platform::Utf8FromUtf16Bytes(std::span(bytes).subspan(1)), "Odd é");
}

TEST(Utf8, FromWindows1252) {
    EXPECT_EQ(platform::Utf8FromWestern("caf\xe9 \xff \x80 \x99 \x9f \x81"), "café ÿ € ™ Ÿ \u0081");
    EXPECT_EQ(platform::Utf8FromWestern("M\xfcller, \xc5lesund"), "Müller, Ålesund");
}

// Texts that no conversion of ours makes, but that a damaged file or a foreign program can hold.
TEST(Utf8, InvalidBytesCountOneEachAndAreReplaced) {
    const struct {
        std::string_view text;
        std::size_t length;
        std::string_view valid;
    } cases[] = {
        {"plain", 5, "plain"},
        {"Dvořák 山田", 9, "Dvořák 山田"},
        {"\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
        {"a\x80z", 3, "a\uFFFDz"},                           // stray continuation byte
        {"\xC3", 1, "\uFFFD"},                               // cut sequence
        {"\xE5\xB1z", 3, "\uFFFD\uFFFDz"},                   // cut in the middle, then ASCII
        {"\xC0\xAF", 2, "\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", 3, "\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", 4, "\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(platform::ValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(platform::IsValidUtf8(c.text), c.text == c.valid) << c.text;
    }
}

TEST(Utf8, PrefixNeverSplitsACharacter) {
    const struct {
        std::string_view text;
        std::size_t characters, bytes;
        std::string_view prefix;
    } cases[] = {
        {"Wróblewski", 3, 100, "Wró"},
        {"山田太郎", 2, 100, "山田"},
        {"山田太郎", 10, 100, "山田太郎"},
        {"山田太郎", 10, 8, "山田"}, // the byte limit ends inside 太
        {"Ζωή", 3, 5, "Ζω"},
        {"a\xF0\x9F\x98\x80z", 2, 100, "a\xF0\x9F\x98\x80"},
        {"", 5, 5, ""},
        {"abc", 0, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8Prefix(c.text, c.characters, c.bytes), c.prefix) << c.text;
}

} // namespace
