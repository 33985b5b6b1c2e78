/*
 * Decides whether a contact's card path may be opened and words the refusal when it may not.
 * CardToOpen is the whole check: CardPathForm judges the text, the caller's callback the drive,
 * and only then is the disk asked for the file and its strings. The first check that fails fixes
 * the verdict, which CardRefusal turns into a message. Nothing is kept between calls.
 */
#include "directory/rules/CardToOpen.h"
#include "dataset/CaseFold.h"
#include "directory/cards/VCGResource.h"
#include "platform/WholeFile.h"
#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there, fall
// below 0x20 and get the path refused. The drive's own colon is cut off before this test, so a
// colon found here is a further one.
bool NeverInFileName(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>\"|?*:").find(c) != std::string_view::npos;
}

// Windows opens a device for a file of these names in any folder, with any extension and trailing blanks.
bool IsDeviceName(std::string_view part) {
    // Cuts at the first dot, not the last: "nul.tar.exe" gives "nul". Without a dot, find returns
    // npos and the whole name is the stem.
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kNames = {"con", "prn",    "aux",
                                                               "nul", "conin$", "conout$"};
    if (std::any_of(kNames.begin(), kNames.end(),
                    [&](std::string_view name) { return dataset::SameName(stem, name); }))
        return true;
    // COM1 to COM9 and LPT1 to LPT9, and the superscript digits Windows also takes for them.
    if (stem.size() < 4 || !(dataset::SameName(stem.substr(0, 3), "com") || dataset::SameName(stem.substr(0, 3), "lpt")))
        return false;
    // A superscript digit takes two bytes in UTF-8, so the rest is compared as a string. "com1"
    // leaves "1" and matches; "com10" leaves "10" and does not.
    const std::string_view digit = stem.substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

} // namespace

CardVerdict CardPathForm(std::string_view path) {
    if (path.empty())
        return CardVerdict::NoCard;
    const auto drive = std::tolower(static_cast<unsigned char>(path[0]));
    // The length test comes first, so path[1] and path[2] are read only when they exist.
    if (path.size() < 3 || drive < 'a' || drive > 'z' || path[1] != ':' || !IsSeparator(path[2]))
        return CardVerdict::NotLocal;
    // "C:\Cards\ada.exe" leaves "Cards\ada.exe" here and "ada.exe" as the name.
    const std::string_view rest = path.substr(3);
    const std::size_t last = rest.find_last_of("\\/");
    const std::string_view name = last == std::string_view::npos ? rest : rest.substr(last + 1);
    if (std::any_of(rest.begin(), rest.end(), NeverInFileName) || IsDeviceName(name))
        return CardVerdict::NotLocal;
    // More than four characters are required, so a file called just ".exe" is NotACard, as is
    // "C:\", whose name is empty.
    return name.size() > 4 && dataset::SameName(name.substr(name.size() - 4), ".exe") ? CardVerdict::Open
                                                                                : CardVerdict::NotACard;
}

bool CarriesCardStrings(const std::string& path) {
    try {
        TVCGResource card(path);
        // CardOwner asks for the strings it wants by number through the lambda, so the card must
        // stay alive until it returns.
        return !exchange::CardOwner([&card](std::int32_t id) { return card.GetString(id); }).Empty();
    } catch (const platform::Exception&) {
        return false;
    }
}

CardVerdict CardToOpen(const std::string& path, const std::function<bool(char drive)>& isRemoteDrive) {
    if (const CardVerdict form = CardPathForm(path); form != CardVerdict::Open)
        return form;
    // The form was Open, so path[0] is certainly a drive letter.
    if (isRemoteDrive(path[0]))
        return CardVerdict::NotLocal;
    // Asked before the strings are read, because CarriesCardStrings returns false for a missing
    // file too and Moved would be reported as NotACard.
    if (!platform::FileExists(path))
        return CardVerdict::Moved;
    return CarriesCardStrings(path) ? CardVerdict::Open : CardVerdict::NotACard;
}

std::string CardRefusal(CardVerdict verdict, const std::string& path) {
    switch (verdict) {
    case CardVerdict::Open:
        return {};
    case CardVerdict::NoCard:
        return "Sorry, no Business Card from Diravivore Vantoro for this contact.";
    case CardVerdict::Moved:
        return "Sorry, but you moved the business cards. It was supposed to be " + path;
    case CardVerdict::NotLocal:
        return "\"" + path + "\" is not a file on the drives of this computer, so it was not opened.";
    case CardVerdict::NotACard:
        return "\"" + path + "\" is not a Business Card from Diravivore Vantoro, so it was not opened.";
    }
    return {};
}
