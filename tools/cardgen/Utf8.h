#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// One character of UTF-8 text: its code point and the bytes that spell it.
struct Utf8Char {
    char32_t code;
    std::string_view spelling;
};

// The character that starts at text[at], or nothing when the bytes there are not well-formed
// UTF-8: a stray continuation byte, a sequence cut short or longer than needed, a surrogate, or a
// code beyond U+10FFFF.
std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at);
