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
