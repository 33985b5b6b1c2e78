/*
 * Checks the C++ header text generated from a card's texts: first the escaping of a single
 * literal, then the declarations that carry the eight texts and the mail link derived from one of
 * them.
 */
#include "tools/cardgen/CardTextsHeader.h"
#include <gtest/gtest.h>

namespace {

TEST(CardTextsHeader, EscapesWhatAStringLiteralCannotHoldAsItIs) {
    EXPECT_EQ(CxxLiteral(""), "\"\"");
    // Quotes and backslashes are escaped, while a lone question mark stays as it is.
    EXPECT_EQ(CxxLiteral("say \"hi\" \\ ?"), "\"say \\\"hi\\\" \\\\ ?\"");
    // An octal escape is always three digits, so the digit after it stays a digit.
    EXPECT_EQ(CxxLiteral("Montr\xe9"
                         "1"),
              "\"Montr\\3511\"");
}

TEST(CardTextsHeader, WritesTheEightTextsAndTheMailTarget) {
    CardDescription card;
    card.Texts = {
        "Ana", "Zezado", "Boss", "1 Road", "Town", "12345 Land", "ana@example.com", "http://example.com/"};
    const std::string header = CardTextsHeader(card);
    // Each expected line ends in a newline, so nothing may follow the semicolon. The last one is
    // derived: "mailto:" put before the seventh text.
    const char* expected[] = {
        "inline constexpr char CardOwner[] = \"Ana\";\n",
        "inline constexpr char CardCompany[] = \"Zezado\";\n",
        "inline constexpr char CardTitle[] = \"Boss\";\n",
        "inline constexpr char CardAddress1[] = \"1 Road\";\n",
        "inline constexpr char CardAddress2[] = \"Town\";\n",
        "inline constexpr char CardAddress3[] = \"12345 Land\";\n",
        "inline constexpr char CardMail[] = \"ana@example.com\";\n",
        "inline constexpr char CardWeb[] = \"http://example.com/\";\n",
        "inline constexpr char CardMailTo[] = \"mailto:ana@example.com\";\n",
    };
    // Searches for each line separately, so their order in the header is not fixed here.
    for (const char* line : expected)
        EXPECT_NE(header.find(line), std::string::npos) << line << "in\n" << header;
    EXPECT_NE(header.find("#pragma once"), std::string::npos);
}

} // namespace
