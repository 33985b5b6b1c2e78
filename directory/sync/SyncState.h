#pragma once
#include "contact/Contact.h"
#include <cstdint>
#include <string>
#include <vector>

namespace carddav {

// One contact as both sides had it at the end of the last sync: where the server keeps it, the version the
// server gave it, its identity, and its values then (what a later sync compares both sides with).
struct SyncedCard {
    std::string href;
    std::string etag;
    std::string uid;
    exchange::Contact base;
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

// The sync state file as read: the state, and where the next sync's changes go.
struct SyncStateFile {
    SyncState state;
    bool appendable = false;     // there, in this program's version, so changes can follow its last record
    std::uint64_t end = 0;       // the length of the file up to its last complete record
    std::size_t changeLines = 0; // the card and gone records after the whole state
};

// "Data.sync" beside "Data.dat".
std::string SyncStatePath(const std::string& dataFile);

// An empty state when the file does not exist; a damaged file raises platform::Exception naming it. The changes
// a sync was appending when it was cut off (an incomplete last record) are not part of the state.
SyncStateFile ReadSyncState(const std::string& path);
SyncState LoadSyncState(const std::string& path);
// Writes the whole state, replacing the file in one step.
void SaveSyncState(const std::string& path, const SyncState& state);
// Records the state that `changes` make of `file`'s: appended after its last record and flushed, while the
// changes recorded so stay a small part of the file; else the whole new state, replacing the file in one step.
// Either way a crash leaves the file with the old state or the new one.
void RecordSyncChanges(const std::string& path, SyncStateFile file, const SyncChanges& changes);

} // namespace carddav
