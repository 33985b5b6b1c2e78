#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cardfile {

// The texts resource (ResourceIds.h): the eight texts the card shows, in UTF-8, each ended by a 0 byte.
inline constexpr std::size_t CardTextCount = 8;

using CardTexts = std::array<std::string, CardTextCount>;

inline std::string CardTextsBytes(const CardTexts& texts) {
    std::string bytes;
    for (const std::string& text : texts)
        bytes.append(text).push_back('\0');
    return bytes;
}

// Texts the bytes do not hold are empty; a text never holds a 0 byte.
inline CardTexts ParseCardTexts(std::string_view bytes) {
    CardTexts texts;
    for (std::string& text : texts) {
        const std::size_t end = bytes.find('\0');
        text = bytes.substr(0, end);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return texts;
}

} // namespace cardfile
