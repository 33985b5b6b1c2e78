#pragma once
#include "contact/Contact.h"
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

// "Data.sync" beside "Data.dat".
std::string SyncStatePath(const std::string& dataFile);

// An empty state when the file does not exist; a damaged file raises platform::Exception naming it.
SyncState LoadSyncState(const std::string& path);
// Replaces the file in one step.
void SaveSyncState(const std::string& path, const SyncState& state);

} // namespace carddav
