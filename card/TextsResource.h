#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cardfile {

// The texts resource and the fields resource (ResourceIds.h) have one form: texts in UTF-8, each ended by a
// 0 byte.
inline constexpr std::size_t CardTextCount = 8;

using CardTexts = std::array<std::string, CardTextCount>;

inline std::string ZeroEndedBytes(std::span<const std::string> texts) {
    std::string bytes;
    for (const std::string& text : texts)
        bytes.append(text).push_back('\0');
    return bytes;
}

// Fills `texts` from the bytes, in order; returns how many the bytes hold (the last one may lack its 0
// byte). Those the bytes do not hold are left as they are; a text never holds a 0 byte.
inline std::size_t ParseZeroEnded(std::string_view bytes, std::span<std::string> texts) {
    std::size_t held = 0;
    for (std::string& text : texts) {
        if (bytes.empty())
            break;
        const std::size_t end = bytes.find('\0');
        text = bytes.substr(0, end);
        ++held;
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return held;
}

inline std::string CardTextsBytes(const CardTexts& texts) {
    return ZeroEndedBytes(texts);
}

// Texts the bytes do not hold are empty.
inline CardTexts ParseCardTexts(std::string_view bytes) {
    CardTexts texts;
    ParseZeroEnded(bytes, texts);
    return texts;
}

} // namespace cardfile
