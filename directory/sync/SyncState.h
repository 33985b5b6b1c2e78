#pragma once
#include "contact/Contact.h"
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace carddav {

// One contact as both sides had it at the end of the last sync: where the server keeps it, the version the
// server gave it, its identity, its values then (what a later sync compares both sides with) and the card's
// text, which an upload over it changes only where the directory changed a value (VCardUpdate.h).
struct SyncedCard {
    std::string href;
    std::string etag;
    std::string uid;
    exchange::Contact base;
    std::string text; // empty in a state an older version wrote

    bool operator==(const SyncedCard&) const = default;
};

// What the last sync left, kept beside Data.dat so that the table file stays as it is.
struct SyncState {
    std::string addressBook; // the URL of the address book the cards belong to
    std::string syncToken;   // the server's token of that moment; empty when it gave none
    std::vector<SyncedCard> cards;
    bool operator==(const SyncState&) const = default;
};

// What one sync changes in the state: cards that are new or take the place of the card of their href, the hrefs
// of cards gone from both sides, and the new token.
struct SyncChanges {
    std::string syncToken;
    std::vector<SyncedCard> cards;
    std::vector<std::string> gone;
};

// A hash of a contact's values, the same for equal values.
std::size_t HashOfValues(const exchange::Contact& contact);

// The cards of a state by href and by values, changed at the cost of the change: a card takes the place of its
// href's card (of one that went too), a new one comes after the others, one that goes leaves its place empty.
class StateCards {
public:
    StateCards() = default;
    explicit StateCards(std::vector<SyncedCard> cards);

    std::size_t size() const { return count_; }
    const SyncedCard* Find(const std::string& href) const;
    // The cards whose values are `base`, found by their values once they are indexed by them (IndexValues, or
    // the first call); the index is kept up to date from then on.
    std::vector<const SyncedCard*> WithBase(const exchange::Contact& base) const;
    void IndexValues() const;
    void Put(SyncedCard card);
    void Remove(const std::string& href);
    // Every card, in its place.
    template <typename Visit> void ForEach(Visit visit) const {
        for (const std::optional<SyncedCard>& slot : slots_)
            if (slot)
                visit(*slot);
    }
    std::vector<SyncedCard> Cards() const;
    // Drops the places of the cards that went.
    void Compact();

private:
    void IndexBase(std::size_t slot) const;
    void UnindexBase(std::size_t slot);

    std::vector<std::optional<SyncedCard>> slots_;
    std::unordered_map<std::string, std::size_t> slotOfHref_;
    mutable std::unordered_multimap<std::size_t, std::size_t> slotsOfBase_; // hash of the values -> slot
    mutable bool baseIndexed_ = false;
    std::size_t count_ = 0;
};

// The sync state file as read, or as a sync left it: the state, and where the next sync's changes go.
struct SyncStateFile {
    std::string addressBook; // as in SyncState
    std::string syncToken;
    StateCards cards;
    bool appendable = false;     // there, in this program's version, so changes can follow its last record
    std::uint64_t end = 0;       // the length of the file up to its last complete record
    std::size_t changeLines = 0; // the card and gone records after the whole state

    SyncState State() const { return {addressBook, syncToken, cards.Cards()}; }
};

// "Data.sync" beside "Data.dat".
std::string SyncStatePath(const std::string& dataFile);

// An empty state when the file does not exist; a damaged file raises platform::Exception naming it. The changes
// a sync was appending when it was cut off (an incomplete last record) are not part of the state.
SyncStateFile ReadSyncState(const std::string& path);
SyncState LoadSyncState(const std::string& path);
// Writes the whole state, replacing the file in one step.
void SaveSyncState(const std::string& path, const SyncState& state);
// Makes `file` the state that `changes` make of it, and records that: appended after the file's last record and
// flushed, while the changes recorded so stay a small part of the file; else the whole new state, replacing the
// file in one step. Either way a crash leaves the file with the old state or the new one; after a fault `file`
// is no longer the file's and must be read again.
void RecordSyncChanges(const std::string& path, SyncStateFile& file, const SyncChanges& changes);

} // namespace carddav
