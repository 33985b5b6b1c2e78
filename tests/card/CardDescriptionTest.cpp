#include "card/CardDescription.h"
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
    const CardDescription card = Parse("# a card\r\n"
                                       "\n"
                                       "  HomePage =  http://example.com/?a=b  \r\n"
                                       "Company=Zezado\n"
                                       "Mail = \n");
    EXPECT_EQ(card.Fields[0], "Zezado");
    EXPECT_EQ(card.Fields[13], "http://example.com/?a=b");
    for (std::size_t i = 1; i < 13; ++i)
        EXPECT_EQ(card.Fields[i], "") << i;
}

TEST(CardDescription, RefusesWhatACardCannotCarry) {
    EXPECT_EQ(Refusal("Company = Zezado\nNickname = Zez\n"),
              "me.card:2: \"Nickname\" is not a card field or card text");
    EXPECT_EQ(Refusal("Company = A\nCompany = B\n"), "me.card:2: Company is given twice");
    EXPECT_EQ(Refusal("Company Zezado\n"), "me.card:1: expected Field = text");
    EXPECT_EQ(Refusal("Title = a\tb\n"), "me.card:1: Title: a card cannot carry U+0009, a control character");
}

TEST(CardDescription, FieldsKeepEveryScriptAsTyped) {
    for (const char* typed : {"Montréal {QC} a|b", "Łukasz Wróblewski", "Сергей Жуков", "山田太郎"})
        EXPECT_EQ(Parse(std::string("City = ") + typed + "\n").Fields[10], typed);
}

TEST(CardDescription, TheNoteNamesTheFieldsOlderReadersGetInOtherLettersOnce) {
    CardDescription card;
    card.Fields[0] = "Fabryka Łódź";
    card.Fields[1] = "王";
    card.Fields[2] = "Wroblewski";
    card.Texts[0] = "Łukasz Wróblewski";
    EXPECT_EQ(TransliterationNote(card),
              "Directories older than this one read the card's fields in plain letters only; for them it carries "
              "Company \"Fabryka Lodz\", FirstName left empty.");
    card.Fields[0] = "Fabryka";
    card.Fields[1] = "";
    EXPECT_EQ(TransliterationNote(card), "");
}

TEST(CardDescription, ReadsTheCardTextsApartFromTheFields) {
    const CardDescription card = Parse("CardOwner = Ana O'Donnell\n"
                                       "CardAddress2 = Montréal {QC}\n"
                                       "CardWeb=http://example.com/\n"
                                       "City = Montreal\n");
    EXPECT_EQ(card.Texts[0], "Ana O'Donnell");
    EXPECT_EQ(card.Texts[4], "Montréal {QC}");
    EXPECT_EQ(card.Texts[7], "http://example.com/");
    EXPECT_EQ(card.Texts[1], "");
    EXPECT_EQ(card.Fields[10], "Montreal");
    EXPECT_EQ(card.Fields[0], "");
}

TEST(CardDescription, RefusesControlCharactersInCardTexts) {
    EXPECT_EQ(Refusal("CardTitle = a\tb\n"),
              "me.card:1: CardTitle: a card text cannot hold U+0009, a control character");
    EXPECT_EQ(Refusal("CardTitle = a\u0085b\n"),
              "me.card:1: CardTitle: a card text cannot hold U+0085, a control character");
    EXPECT_EQ(Refusal("CardOwner = A\nCardOwner = B\n"), "me.card:2: CardOwner is given twice");
}

TEST(CardDescription, CardTextsKeepEveryScriptAsTypedAndWhatIsNotUtf8IsRefused) {
    for (const char* typed : {"Müller & Söhne", "5 € a card", "O’Brien – “Ltd”", "Łukasz Wróblewski",
                              "Ζωή Παπαδοπούλου", "山田太郎", "Boss 🙂"})
        EXPECT_EQ(Parse(std::string("CardCompany = ") + typed + "\n").Texts[1], typed);
    // A description saved in a single-byte code page, and bytes no UTF-8 text holds.
    EXPECT_EQ(Refusal("CardAddress2 = Montr\xe9"
                      "al\n"),
              "me.card:1: not UTF-8 text: the byte 0xE9 after \"CardAddress2 = Montr\"; save the description "
              "as UTF-8");
    for (const char* bad : {"\x80", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff"})
        EXPECT_NE(Refusal(std::string("# comment ") + bad + "\n").find("me.card:1: not UTF-8 text"),
                  std::string::npos)
            << "bytes " << testing::PrintToString(std::string(bad));
}

TEST(CardDescription, AByteOrderMarkMayStartTheDescription) {
    const CardDescription card = Parse("\xEF\xBB\xBF"
                                       "Company = Zezado\r\nCardOwner = Zoë\r\n");
    EXPECT_EQ(card.Fields[0], "Zezado");
    EXPECT_EQ(card.Texts[0], "Zoë");
    EXPECT_EQ(Refusal("Company = Zezado\n\xEF\xBB\xBF"
                      "City = X\n"),
              "me.card:2: \"\xEF\xBB\xBF"
              "City\" is not a card field or card text");
}

} // namespace
