#pragma once
#include "directory/sync/Synchronize.h"
#include <string>

namespace carddav {

// What a sync did, for the message at its end: how many contacts went each way, and the cards on the server it
// could not read, named by href.
std::string SyncSummary(const SyncCounts& counts);

} // namespace carddav
