#include "directory/cardmaker/CardContents.h"
#include "card/CardStrings.h"
#include "card/RunTable.h"
#include <initializer_list>

namespace cardmaker {
namespace {

// The fields the texts are made of, by their places in the card's field list.
constexpr std::size_t Company = CardFieldIndex("Company");
constexpr std::size_t FirstName = CardFieldIndex("FirstName");
constexpr std::size_t LastName = CardFieldIndex("LastName");
constexpr std::size_t Title = CardFieldIndex("Title");
constexpr std::size_t Mail = CardFieldIndex("Mail");
constexpr std::size_t Address = CardFieldIndex("Address");
constexpr std::size_t Zip = CardFieldIndex("Zip");
constexpr std::size_t City = CardFieldIndex("City");
constexpr std::size_t State = CardFieldIndex("State");
constexpr std::size_t Country = CardFieldIndex("Country");
constexpr std::size_t HomePage = CardFieldIndex("HomePage");

std::string Joined(std::initializer_list<const std::string*> parts, const std::string& separator) {
    std::string text;
    for (const std::string* part : parts) {
        // Skipping empty parts keeps separators strictly between texts: "Oslo" with no state gives
        // "Oslo", not "Oslo, ".
        if (part->empty())
            continue;
        if (!text.empty())
            text += separator;
        text += *part;
    }
    return text;
}

} // namespace

std::array<std::string, 8> SuggestedTexts(const std::array<std::string, 14>& f) {
    return {Joined({&f[FirstName], &f[LastName]}, " "),
            f[Company],
            f[Title],
            f[Address],
            Joined({&f[City], &f[State]}, ", "),
            Joined({&f[Zip], &f[Country]}, "  "),
            f[Mail],
            f[HomePage]};
}

CardResources CardContents(const CardDescription& card, const CardBitmap& picture,
                           const std::string& pictureName) {
    // The description is checked before the picture is encoded, so a bad text is reported first.
    CheckCard(card);
    return MakeCardResources(card, EncodeRunTable(picture, pictureName));
}

} // namespace cardmaker
