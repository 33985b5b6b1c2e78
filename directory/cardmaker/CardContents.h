#pragma once
#include "card/CardBitmap.h"
#include "card/CardDescription.h"
#include "card/CardResources.h"
#include <array>
#include <string>

namespace cardmaker {

// The eight card texts that a contact's fourteen card fields (in card string order) suggest, in
// CardTextNames order: the owner as first and last name, the street, then city and region, then
// postcode and country, the mail and web addresses. Empty parts leave no separator behind.
std::array<std::string, 8> SuggestedTexts(const std::array<std::string, 14>& fields);

// What a card made of the description and the picture carries: refuses a field or text the card
// cannot hold (naming it and the character as typed) and a picture smaller than the card (`pictureName`
// in the message).
CardResources CardContents(const CardDescription& card, const CardBitmap& picture,
                           const std::string& pictureName);

} // namespace cardmaker
