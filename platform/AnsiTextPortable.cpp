/*
 * Converts UTF-16 to Windows-1252 and Windows-1252 to UTF-8 without asking the system. Both
 * directions share one table for the bytes 0x80 to 0x9F: it is searched by value on the way to
 * ANSI and indexed by byte on the way to UTF-8. The other bytes equal their code points and bypass
 * it.
 */
#include "platform/AnsiText.h"
#include <array>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves unassigned carry the C1
// control of the same number, as the Windows table does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kDefaultChar = '?';

char FromCodePoint(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    // The euro sign 0x20AC sits at index 0 and gives byte 0x80. Unit 0x0081 is found here too, but
    // 0x0080 is in no slot and ends as the default character.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    return kDefaultChar;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Three bytes are enough because the largest value passed in is 0x2122 from the table. The euro
// sign 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string AnsiFromUtf16Le(std::span<const std::uint8_t> units) {
    const std::size_t count = units.size() / 2;
    auto unitAt = [&](std::size_t i) { return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8); };
    // Each unit gives at most one byte, so this size cannot be overrun; surrogate pairs leave it
    // partly unused until the final resize.
    std::string text(count, '\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        // A character beyond the basic plane is one character, so it becomes one default character.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(unitAt(i + 1))) {
            text[length++] = kDefaultChar;
            ++i;
        } else {
            text[length++] = FromCodePoint(unit);
        }
    }
    text.resize(length);
    return text;
}

std::string Utf8FromAnsi(std::string_view text) {
    std::string utf8;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table range.
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(utf8, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    }
    return utf8;
}

} // namespace platform
