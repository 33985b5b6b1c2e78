/*
 * Writes the card's texts as C++ constants in the text of a header. CardTextsHeader pairs names
 * and texts by index, and CxxLiteral spells each text so that it compiles back to the same bytes.
 */
#include "tools/cardgen/CardTextsHeader.h"
#include <cstdio>

std::string CxxLiteral(std::string_view text) {
    std::string literal = "\"";
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up reach the octal branch as positive numbers: "ü"
        // becomes \303\274.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (code >= 0x20 && code < 0x7F) {
            literal += c;
        } else {
            // Always three octal digits, so a digit that follows cannot join the escape.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", code);
            literal += escape;
        }
    }
    return literal + "\"";
}

std::string CardTextsHeader(const CardDescription& card) {
    std::string header = "// Made by cardgen from the card's description.\n#pragma once\n\n";
    for (std::size_t i = 0; i < CardTextNames.size(); ++i)
        header += "inline constexpr char " + std::string(CardTextNames[i]) +
                  "[] = " + CxxLiteral(card.Texts[i]) + ";\n";
    // 6 is the place of CardMail in CardTextNames and must follow any change to that order.
    const std::string& mail = card.Texts[6];
    return header + "inline constexpr char CardMailTo[] = " + CxxLiteral("mailto:" + mail) + ";\n";
}
