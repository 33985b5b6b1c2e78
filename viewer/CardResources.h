#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace viewer {

// A card program carries its card as three resources of its own, all in the neutral language, so that
// a card is made by replacing them in a copy of the program: no compiler needed.
//
// - the string-table block 876 (resource type 6): the fourteen fields, enciphered, for the directory;
// - RCDATA CardTextsResource: the eight texts the card shows, in UTF-8, each ended by a 0 byte, in the
//   order Owner, Company, Title, Address1, Address2, Address3, Mail, Web;
// - RCDATA CardPictureResource: the picture's run table, in the compact form of PictureResource.h.
inline constexpr int CardStringBlock = 876;
inline constexpr int CardTextsResource = 1;
inline constexpr int CardPictureResource = 2;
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

} // namespace viewer
