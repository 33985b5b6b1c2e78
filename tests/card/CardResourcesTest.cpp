#include "card/CardStrings.h"
#include "card/LightCrypt.h"
#include "card/CardResources.h"
#include "card/ResourceIds.h"
#include "card/TextsResource.h"
#include "card/PictureResource.h"
#include <gtest/gtest.h>

namespace {

TEST(CardResources, ScriptLiteralEscapesQuotesBackslashesAndQuestionMarks) {
    EXPECT_EQ(ScriptLiteral(""), "\"\"");
    EXPECT_EQ(ScriptLiteral("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(ScriptLiteral("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(ScriptLiteral("?\?="), "\"\\077\\077=\"");
    EXPECT_EQ(ScriptLiteral("/tmp/my card/card.strings"), "\"/tmp/my card/card.strings\"");
}

TEST(CardResources, TheStringBlockHoldsTheFourteenFieldsEncipheredAsStrings1To14) {
    CardDescription card;
    card.Fields[0] = "Zezado";
    card.Fields[13] = "http://example.com/";
    const std::string block = CardStringBlock(card);
    // Sixteen lengths of 16 bits; the two fields in UTF-16.
    EXPECT_EQ(block.size(), 16 * 2 + (6 + 19) * 2u);
    auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(block[at]) | static_cast<unsigned char>(block[at + 1]) << 8;
    };
    EXPECT_EQ(word(0), 0); // string 0, unused
    EXPECT_EQ(word(2), 6);
    const std::string enciphered = TLightCrypt().Encrypt("Zezado");
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(word(4 + 2 * i), static_cast<unsigned char>(enciphered[i])) << i;
    std::size_t at = 4 + 12;
    for (int empty = 2; empty <= 13; ++empty, at += 2)
        EXPECT_EQ(word(at), 0) << "string " << empty;
    EXPECT_EQ(word(at), 19);
    at += 2 + 38;
    EXPECT_EQ(word(at), 0); // string 15, unused
    EXPECT_EQ(at + 2, block.size());
}

TEST(CardResources, TextsAndPictureReadBackAsTheyWereWritten) {
    CardDescription card;
    card.Texts = {"Zoë", "", "Boss", "1 Road", "Town & Sea", "12345 Land", "a@example.com", ""};
    const std::vector<std::int32_t> table = {1, 0x808080, 68160, 0xFF0000, 1, 0x808080};
    const CardResources resources = MakeCardResources(card, table);
    EXPECT_EQ(cardfile::ParseCardTexts(resources.Texts), card.Texts);
    EXPECT_EQ(resources.Picture, cardfile::CardPictureBytes(table));
    EXPECT_EQ(cardfile::ParseCardPicture(resources.Picture), table);
}

// The string table of a block as CardOwner takes it: the fourteen strings by their ids.
exchange::EncipheredCardStrings StringsOf(const std::string& block) {
    exchange::EncipheredCardStrings strings;
    std::size_t at = 0;
    for (int index = 0; index < 16; ++index) {
        const std::size_t length = static_cast<unsigned char>(block[at]) | static_cast<unsigned char>(block[at + 1]) << 8;
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += block[at + 2 + 2 * i];
        if (index >= 1 && index <= 14)
            strings[static_cast<std::size_t>(index - 1)] = text;
        at += 2 + 2 * length;
    }
    return strings;
}

TEST(CardResources, TheFieldsAreCarriedAsTypedAndInTheCipherAsTransliterated) {
    CardDescription card;
    card.Fields[0] = "Fabryka Łódź";
    card.Fields[1] = "Łukasz";
    card.Fields[2] = "王";
    card.Fields[13] = "http://example.com/";
    const CardResources resources = MakeCardResources(card, {});
    const exchange::EncipheredCardStrings strings = StringsOf(resources.Strings);
    using F = exchange::ContactField;
    // A reader of the string table alone, as every directory before the fields resource.
    const exchange::Contact older = exchange::CardOwner(strings);
    EXPECT_EQ(older[F::Company], "Fabryka Lodz");
    EXPECT_EQ(older[F::FirstName], "Lukasz");
    EXPECT_EQ(older[F::LastName], "");
    EXPECT_EQ(older[F::HomePage], "http://example.com/");
    // A reader of both takes the fields as typed.
    const exchange::Contact owner = exchange::CardOwner(strings, resources.Fields);
    for (std::size_t i = 0; i < CardStringId.size(); ++i)
        EXPECT_EQ(owner[*exchange::FieldNamed(CardStringId[i].Field)], card.Fields[i]) << CardStringId[i].Field;
    // A fields resource cut short: what it does not hold comes from the string table.
    const exchange::Contact cut = exchange::CardOwner(strings, std::string_view("Fabryka Ł\0Łuk", 15));
    EXPECT_EQ(cut[F::Company], "Fabryka Ł");
    EXPECT_EQ(cut[F::FirstName], "Łuk");
    EXPECT_EQ(cut[F::LastName], "");
    EXPECT_EQ(cut[F::HomePage], "http://example.com/");
}

TEST(CardResources, ShortTextsResourcesReadAsEmptyTexts) {
    const cardfile::CardTexts texts = cardfile::ParseCardTexts(std::string("Ana\0Zezado", 10));
    EXPECT_EQ(texts[0], "Ana");
    EXPECT_EQ(texts[1], "Zezado");
    for (std::size_t i = 2; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], "") << i;
    EXPECT_EQ(cardfile::ParseCardTexts("")[0], "");
}

} // namespace
