/*
 * Decodes and checks one UTF-8 character: the lead byte sets the length and the smallest code
 * allowed, and the bytes after it add six bits each.
 */
#include "tools/cardgen/Utf8.h"

std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at) {
    // Needs at < text.size(). The spelling returned is a view into text.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t code;
    char32_t smallest; // below it, a shorter sequence would have done
    if (lead < 0x80)
        return Utf8Char{lead, text.substr(at, 1)};
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // For C3 BC, code starts as 3 and becomes 3 << 6 | 0x3C = 0xFC.
        code = code << 6 | (next & 0x3F);
    }
    // The overlong pair C0 80 decodes to 0, below its smallest of 0x80, and is refused here.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{code, text.substr(at, length)};
}
