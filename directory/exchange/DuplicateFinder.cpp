/*
 * Recognises contacts already known by making comparable keys from them and looking these up in
 * two hash tables, one for mail addresses and one for names with the company. KeysOf makes the
 * keys, Add files them under an id, and Find tries the mail address before the name. An empty key
 * is neither added nor looked up, so two contacts without a mail address do not match on that
 * account.
 */
#include "directory/exchange/DuplicateFinder.h"
#include "dataset/SearchFold.h"
#include "directory/exchange/TextValues.h"
#include <functional>
#include <stdexcept>

namespace exchange {

using F = ContactField;

void KeysOf(std::string_view firstName, std::string_view lastName, std::string_view company, std::string_view mail,
            DuplicateKeys& keys) {
    keys.mail.clear();
    keys.name.clear();
    dataset::AppendSearchFold(keys.mail, Trim(mail));
    firstName = Trim(firstName);
    lastName = Trim(lastName);
    // A company alone makes no name key, or all nameless contacts of one firm would count as the
    // same.
    if (!firstName.empty() || !lastName.empty()) {
        for (std::string_view part : {firstName, lastName, Trim(company)}) {
            dataset::AppendSearchFold(keys.name, part);
            keys.name += '\x1F'; // a separator between the parts, so "ab"+"c" and "a"+"bc" stay apart
        }
    }
}

DuplicateKeys KeysOf(std::string_view firstName, std::string_view lastName, std::string_view company,
                     std::string_view mail) {
    DuplicateKeys keys;
    KeysOf(firstName, lastName, company, mail, keys);
    return keys;
}

DuplicateKeys KeysOf(const Contact& c) {
    return KeysOf(c[F::FirstName], c[F::LastName], c[F::Company], c[F::Mail]);
}

void DuplicateFinder::Reserve(std::size_t contacts) {
    byMail_.Reserve(contacts);
    byName_.Reserve(contacts);
}

void DuplicateFinder::Add(const DuplicateKeys& keys, std::size_t id) {
    if (!keys.mail.empty())
        byMail_.Add(keys.mail, id);
    if (!keys.name.empty())
        byName_.Add(keys.name, id);
}

std::optional<std::size_t> DuplicateFinder::Find(const DuplicateKeys& keys) const {
    if (!keys.mail.empty())
        if (const std::optional<std::size_t> id = byMail_.Find(keys.mail))
            return id;
    if (!keys.name.empty())
        return byName_.Find(keys.name);
    return std::nullopt;
}

namespace {
std::uint32_t HashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}
} // namespace

void DuplicateFinder::KeyIndex::Reserve(std::size_t keys) {
    std::size_t slots = 16;
    // Leaves the table at most half full: 100 keys get 256 slots, since 128 may hold only 64.
    while (slots / 2 < keys)
        slots *= 2;
    if (slots > slots_.size())
        Grow(slots);
}

void DuplicateFinder::KeyIndex::Grow(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    // Stored hashes and offsets into bytes_ stay valid, so no key is hashed again. The keys
    // already differ, so the first free slot will do.
    for (const Slot& s : old)
        if (s.id != kFree) {
            std::size_t at = s.hash & (slots - 1);
            while (slots_[at].id != kFree)
                at = (at + 1) & (slots - 1);
            slots_[at] = s;
        }
}

std::size_t DuplicateFinder::KeyIndex::SlotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The mask wraps the search round, which needs a power of two. A key not yet stored ends the
    // loop at a free slot, so slots_ must be neither empty nor full.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = slots_[at];
        if (s.id == kFree || (s.hash == hash && std::string_view(bytes_).substr(s.start, s.length) == key))
            return at;
    }
}

void DuplicateFinder::KeyIndex::Add(std::string_view key, std::size_t id) {
    // Growing comes first, as it would invalidate the slot reference taken below. With 16 slots,
    // the ninth key doubles them.
    if ((used_ + 1) * 2 > slots_.size())
        Grow(slots_.empty() ? 16 : slots_.size() * 2);
    const std::uint32_t hash = HashOf(key);
    Slot& s = slots_[SlotOf(key, hash)];
    if (s.id != kFree)
        return;
    // Ids and offsets are stored in 32 bits, and kFree marks an empty slot, so it cannot serve as
    // an id.
    if (id >= kFree || bytes_.size() + key.size() >= kFree)
        throw std::length_error("Too many contacts to tell apart");
    s = {hash, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(bytes_.size()),
         static_cast<std::uint32_t>(key.size())};
    bytes_ += key;
    ++used_;
}

std::optional<std::size_t> DuplicateFinder::KeyIndex::Find(std::string_view key) const {
    if (slots_.empty())
        return std::nullopt;
    const Slot& s = slots_[SlotOf(key, HashOf(key))];
    return s.id != kFree ? std::optional<std::size_t>(s.id) : std::nullopt;
}

} // namespace exchange
