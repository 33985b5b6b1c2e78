#pragma once
#include "contact/Contact.h"
#include <array>
#include <cstdint>
#include <functional>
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

namespace exchange {

// The card's owner as the directory imports them and the card hands them out: each of the fourteen card
// strings, as `enciphered` gives it by its id, deciphered, up to its first character the cipher cannot carry.
// The other five fields stay empty.
Contact CardOwner(const std::function<std::string(std::int32_t id)>& enciphered);

} // namespace exchange
