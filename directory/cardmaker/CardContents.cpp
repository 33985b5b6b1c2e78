/*
 * Turns a contact's fields into suggested card texts, and a card description with its picture into
 * the resources a card file carries. Both are plain conversions that keep no state between calls.
 */
#include "directory/cardmaker/CardContents.h"
#include "tools/cardgen/RunTable.h"
#include <initializer_list>

namespace cardmaker {
namespace {

// The values index the fourteen-field array, so their order must stay that of the card strings.
enum Field {
    Company,
    FirstName,
    LastName,
    Title,
    Mail,
    Address,
    Phone,
    Fax,
    Paget,
    Zip,
    City,
    State,
    Country,
    HomePage
};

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
