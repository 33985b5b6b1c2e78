#pragma once
#include "contact/Contact.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The same into `keys`, whose texts keep their storage: what a loop over many contacts uses.
void KeysOf(std::string_view firstName, std::string_view lastName, std::string_view company, std::string_view mail,
            DuplicateKeys& keys);

// Tells whether a contact is one already known: the same mail address, or the same name and company.
class DuplicateFinder {
public:
    void Reserve(std::size_t contacts);
    // Makes the keys known under `id`; a key already known keeps its first id.
    void Add(const DuplicateKeys& keys, std::size_t id);
    // The id of the contact with one of these keys.
    std::optional<std::size_t> Find(const DuplicateKeys& keys) const;

private:
    // Keys of one kind and the id each came with: a hash table of open addressing whose keys' bytes are kept
    // one after another in one text, so that a key costs no allocation of its own.
    class KeyIndex {
    public:
        void Reserve(std::size_t keys);
        void Add(std::string_view key, std::size_t id);
        std::optional<std::size_t> Find(std::string_view key) const;

    private:
        static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
        struct Slot { // four to a cache line
            std::uint32_t hash = 0;
            std::uint32_t id = kFree;
            std::uint32_t start = 0; // of the key in bytes_
            std::uint32_t length = 0;
        };
        // The slot holding `key`, or the free one where it would go.
        std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
        void Grow(std::size_t slots);

        std::vector<Slot> slots_; // a power of two of them, at most half used, so that a search looks at few
        std::size_t used_ = 0;
        std::string bytes_;
    };

    KeyIndex byMail_;
    KeyIndex byName_;
};

} // namespace exchange
