#pragma once
#include "dataset/DataSet.h"
#include "directory/sync/SyncState.h"
#include "platform/WholeFile.h"
#include <unordered_map>

namespace carddav {

// What a running directory keeps from one sync to the next, so that a later sync looks only at what changed
// since: the sync state as the last sync wrote it, and which record of the table had which values then (the
// table's records are marked at the end of each sync, so that the records changed since are known). It holds
// while the table is the one it was made with and Data.sync is as that sync left it; else the next sync reads
// everything again, as a sync without a session does.
struct SyncSession {
    const dataset::DataSet* table = nullptr; // the table of the last sync; null until one ended well
    std::string statePath;
    platform::FileVersion stateVersion; // of Data.sync once written
    SyncStateFile state;
    // The records of the table at its mark, by the hash of their values (HashOfValues).
    std::unordered_multimap<std::size_t, dataset::DataSet::RecordKey> recordsByValues;
};

} // namespace carddav
