// The card's texts, picture and fields as typed, taken from the program's own resources before the program starts,
// so that a card is made by replacing them in a copy of the card program.
#include "card/ResourceIds.h"
#include "card/TextsResource.h"
#include "viewer/CardTexts.h"
#include "viewer/Data.h"
#include "card/PictureResource.h"
#include <windows.h>
#include <optional>
#include <string_view>

namespace {

const LPCWSTR RcData = MAKEINTRESOURCEW(10);

// One of the program's own RCDATA resources in the neutral language; nothing when it has none. A loaded
// resource stays where it is for the life of the program.
std::optional<std::string_view> OwnResource(int id) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found =
        FindResourceExW(self, RcData, MAKEINTRESOURCEW(id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(self, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::string_view{static_cast<const char*>(bytes), SizeofResource(self, found)};
}

const cardfile::CardTexts texts = cardfile::ParseCardTexts(OwnResource(cardfile::CardTextsResource).value_or(""));
const std::vector<std::int32_t> picture =
    cardfile::ParseCardPicture(OwnResource(cardfile::CardPictureResource).value_or(""));

} // namespace

const std::string& CardOwner = texts[0];
const std::string& CardCompany = texts[1];
const std::string& CardTitle = texts[2];
const std::string& CardAddress1 = texts[3];
const std::string& CardAddress2 = texts[4];
const std::string& CardAddress3 = texts[5];
const std::string& CardMail = texts[6];
const std::string& CardWeb = texts[7];
const std::string CardMailTo = "mailto:" + texts[6];
const std::optional<std::string_view> CardFields = OwnResource(cardfile::CardFieldsResource);

const std::int32_t* const CardPicture = picture.data();
const std::size_t CardPictureLength = picture.size();
