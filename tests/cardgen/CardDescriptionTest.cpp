#include "tools/cardgen/CardDescription.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

CardDescription Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseCardDescription(in, "me.card");
}

std::string Refusal(const std::string& text) {
    try {
        Parse(text);
    } catch (const CardDescriptionError& error) {
        return error.Message();
    }
    return "accepted";
}

TEST(CardDescription, ReadsFieldsByNameInCardOrder) {
    // Covers at once a comment, an empty line, both line endings, spaces around name and text, and
    // a field given as empty. The text keeps its own "=", so a line is split at the first one
    // only.
    const CardDescription card = Parse("# a card\r\n"
                                       "\n"
                                       "  HomePage =  http://example.com/?a=b  \r\n"
                                       "Company=Zezado\n"
                                       "Mail = \n");
    EXPECT_EQ(card.Fields[0], "Zezado");
    EXPECT_EQ(card.Fields[13], "http://example.com/?a=b");
    // Mail was given with no text and the others not at all; both read as an empty string.
    for (std::size_t i = 1; i < 13; ++i)
        EXPECT_EQ(card.Fields[i], "") << i;
}

TEST(CardDescription, RefusesWhatACardCannotCarry) {
    EXPECT_EQ(Refusal("Company = Zezado\nNickname = Zez\n"), "me.card:2: \"Nickname\" is not a card field");
    EXPECT_EQ(Refusal("Company = A\nCompany = B\n"), "me.card:2: Company is given twice");
    EXPECT_EQ(Refusal("Company Zezado\n"), "me.card:1: expected Field = text");
    EXPECT_EQ(Refusal("City = Montr\xc3\xa9" "al\n"), "me.card:1: City: a card cannot carry the byte 0xC3");
    EXPECT_EQ(Refusal("Title = a|b\n"), "me.card:1: Title: a card cannot carry '|'");
    EXPECT_EQ(Refusal("Title = a\tb\n"), "me.card:1: Title: a card cannot carry the byte 0x09");
}

} // namespace
