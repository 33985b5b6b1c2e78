#pragma once
#include "directory/exchange/Contact.h"
#include <optional>
#include <string>
#include <unordered_map>

namespace exchange {

// Tells whether a contact is one already known: the same mail address, or the same first name, last name and
// company, all compared without regard to case and accents. A contact with neither a mail address nor a name
// repeats nothing.
class DuplicateFinder {
public:
    // Makes `contact` known under `id`; a key already known keeps its first id.
    void Add(const Contact& contact, std::size_t id);
    // The id of the contact that `contact` repeats.
    std::optional<std::size_t> Find(const Contact& contact) const;

private:
    std::unordered_map<std::string, std::size_t> byMail_;
    std::unordered_map<std::string, std::size_t> byName_;
};

} // namespace exchange
