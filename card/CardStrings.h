#pragma once
#include "contact/Contact.h"
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A card's string and the contact field it carries.
struct TCardString {
    std::int32_t Id;
    std::string_view Field;
};

// The fourteen card strings: strings 1 to 14 of string-table block 876.
inline constexpr std::array<TCardString, 14> CardStringId = {{{14001, "Company"},
                                                              {14002, "FirstName"},
                                                              {14003, "LastName"},
                                                              {14004, "Title"},
                                                              {14005, "Mail"},
                                                              {14006, "Address"},
                                                              {14007, "Phone"},
                                                              {14008, "Fax"},
                                                              {14009, "Paget"},
                                                              {14010, "Zip"},
                                                              {14011, "City"},
                                                              {14012, "State"},
                                                              {14013, "Country"},
                                                              {14014, "HomePage"}}};

// Where field stands among the card strings, and so in a card's list of fields. Used in a constant
// expression, a name that is no card field does not compile.
constexpr std::size_t CardFieldIndex(std::string_view field) {
    for (std::size_t i = 0; i < CardStringId.size(); ++i)
        if (CardStringId[i].Field == field)
            return i;
    throw std::invalid_argument("not a card field");
}

namespace exchange {

// The fourteen card strings enciphered, in the order of CardStringId.
using EncipheredCardStrings = std::array<std::string, CardStringId.size()>;

// The card's owner as the directory imports them and the card hands them out: the fields as typed from the
// fields resource (card/ResourceIds.h) when the card has one, each of the fourteen card strings deciphered,
// up to its first character the cipher cannot carry, otherwise, and for a field that resource does not
// hold. The resource's bytes are taken as they are: the directory's reader makes them valid UTF-8 (the card
// program, which reads its own, links no more code for it). The other five fields stay empty.
Contact CardOwner(const EncipheredCardStrings& enciphered, std::optional<std::string_view> fields = std::nullopt);

// The same with the strings as `enciphered(id)` gives them by their ids.
template <typename Enciphered>
Contact CardOwner(const Enciphered& enciphered, std::optional<std::string_view> fields = std::nullopt) {
    EncipheredCardStrings strings;
    for (std::size_t i = 0; i < strings.size(); ++i)
        strings[i] = enciphered(CardStringId[i].Id);
    return CardOwner(strings, fields);
}

} // namespace exchange
