#pragma once
#include "contact/Contact.h"
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace exchange {

// What tells a contact apart: its mail address, and its first name, last name and company together, each
// without regard to case and accents. Empty when the contact has no mail address, or no name.
struct DuplicateKeys {
    std::string mail;
    std::string name;
};
DuplicateKeys KeysOf(std::string_view firstName, std::string_view lastName, std::string_view company,
                     std::string_view mail);
DuplicateKeys KeysOf(const Contact& contact);

// Tells whether a contact is one already known: the same mail address, or the same name and company.
class DuplicateFinder {
public:
    void Reserve(std::size_t contacts);
    // Makes the keys known under `id`; a key already known keeps its first id.
    void Add(const DuplicateKeys& keys, std::size_t id);
    // The id of the contact with one of these keys.
    std::optional<std::size_t> Find(const DuplicateKeys& keys) const;

private:
    std::unordered_map<std::string, std::size_t> byMail_;
    std::unordered_map<std::string, std::size_t> byName_;
};

} // namespace exchange
