#include "directory/cardmaker/CardContents.h"
#include "tests/support/CardFields.h"
#include "card/ResourceIds.h"
#include "card/TextsResource.h"
#include "card/PictureResource.h"
#include <gtest/gtest.h>

namespace {

using Fields = std::array<std::string, 14>;

TEST(CardContents, TheTextsAreSuggestedFromTheFieldsAsTheSampleCardShowsThem) {
    EXPECT_EQ(
        cardmaker::SuggestedTexts(kHelenasFields),
        (std::array<std::string, 8>{"Helena Marsh", "Northfold Lighting Ltd", "Sales Director",
                                    "12 Quarry Lane", "Eastbridge, Westshire", "EB4 7QT  United Kingdom",
                                    "helena.marsh@example.com", "http://www.example.com/northfold/"}));
}

TEST(CardContents, EmptyPartsLeaveNoSeparatorBehind) {
    struct Case {
        std::string first, last, zip, city, state, country;
        std::string owner, address2, address3;
    };
    const Case cases[] = {
        {"", "Marsh", "", "", "Westshire", "", "Marsh", "Westshire", ""},
        {"Helena", "", "EB4", "Eastbridge", "", "", "Helena", "Eastbridge", "EB4"},
        {"", "", "", "", "", "Chile", "", "", "Chile"},
    };
    for (const Case& c : cases) {
        Fields fields{};
        fields[1] = c.first, fields[2] = c.last, fields[9] = c.zip, fields[10] = c.city, fields[11] = c.state,
        fields[12] = c.country;
        const auto texts = cardmaker::SuggestedTexts(fields);
        EXPECT_EQ(texts[0], c.owner);
        EXPECT_EQ(texts[4], c.address2);
        EXPECT_EQ(texts[5], c.address3);
    }
}

TEST(CardContents, RefusesOnlyControlCharactersByNameAndNumber) {
    const CardBitmap picture{394, 173, std::vector<std::uint32_t>(394 * 173, 0xFFFFFF)};
    struct Case {
        std::size_t field; // < 14 a field, else a text
        std::string value, message;
    };
    const Case cases[] = {
        {6, "12\t34", "Phone: a card cannot carry U+0009, a control character"},
        {14 + 0, "Hel\x01na", "CardOwner: a card text cannot hold U+0001, a control character"},
    };
    for (const Case& c : cases) {
        CardDescription card;
        (c.field < 14 ? card.Fields[c.field] : card.Texts[c.field - 14]) = c.value;
        try {
            cardmaker::CardContents(card, picture, "p.bmp");
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
    CardDescription fine;
    fine.Fields = kHelenasFields;
    fine.Texts = cardmaker::SuggestedTexts(fine.Fields);
    fine.Texts[0] = "Hel\xC3\xA9na \xD0\x9C"; // any script in a text and in a field
    fine.Fields[2] = "M\xC3\xBCller {QC}";
    const CardResources resources = cardmaker::CardContents(fine, picture, "p.bmp");
    EXPECT_EQ(cardfile::ParseCardTexts(resources.Texts), fine.Texts);
    EXPECT_EQ(exchange::CardOwner(exchange::EncipheredCardStrings{}, resources.Fields)[exchange::ContactField::LastName],
              fine.Fields[2]);
    EXPECT_EQ(cardfile::ParseCardPicture(resources.Picture), (std::vector<std::int32_t>{394 * 173, 0xFFFFFF}));
}

} // namespace
