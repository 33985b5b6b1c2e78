#include "platform/Utf8.h"

// Code points written as UTF-8, and where a UTF-8 text may be cut: all that a program which only writes UTF-8
// (the card) links, apart from the reading and checking in Utf8.cpp.
namespace platform {

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kUtf8Replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromUtf16Le(std::span<const std::uint8_t> units) {
    const std::size_t count = units.size() / 2;
    auto unitAt = [&](std::size_t i) { return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8); };
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(text, kUtf8Replacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

std::size_t CharacterBoundaryAtOrBefore(std::string_view utf8, std::size_t maxBytes) {
    if (maxBytes >= utf8.size())
        return utf8.size();
    // A character starts where a byte is no continuation byte; a sequence is at most four bytes long.
    std::size_t i = maxBytes;
    for (int back = 0; back < 3 && i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80; ++back)
        --i;
    return (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80 ? maxBytes : i;
}

} // namespace platform
