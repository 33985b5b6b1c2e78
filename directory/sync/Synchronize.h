#pragma once
#include "contact/Contact.h"
#include "directory/sync/AddressBook.h"
#include "directory/sync/SyncSession.h"
#include <functional>
#include <string>
#include <vector>

class TVNTRData;

namespace carddav {

struct SyncCounts {
    std::size_t uploaded = 0;
    std::size_t downloaded = 0;
    std::size_t deletedHere = 0;
    std::size_t deletedThere = 0;
    std::size_t conflicts = 0;
    std::size_t compared = 0; // local contacts and cards of the last sync that the plan looked at
    std::vector<std::string> unreadable; // hrefs of the server's cards left as they are (SyncPlan.h)
    std::vector<std::string> inexact;    // hrefs of those among them whose text is not exact (ExactText)
    std::vector<std::string> unsteady;   // hrefs of those among them that were not the same at two reads
};

// A conflict's two versions: true keeps the local one, false takes the server's.
using ConflictChoice = std::function<bool(const exchange::Contact& local, const exchange::Contact& server)>;
// A sync's stages, in order, each with its own steps.
enum class SyncStage { Listing, Fetching, Sending };
// A step done: the stage with its steps done and in all, and the steps of the whole sync done and in all as far
// as they are known. What is sent is known only once the server's cards are read, so until then `inAll` counts
// the most there could be, and `doneInAll` of `inAll` only ever grows.
struct SyncStep {
    SyncStage stage;
    std::size_t done;
    std::size_t total;
    std::size_t doneInAll;
    std::size_t inAll;
};
// Each call is a safe point: false stops the sync there with a SyncError, the table and the state as they were;
// what the server got by then is recognised by the next sync.
using SyncProgress = std::function<bool(const SyncStep& step)>;
// Runs a piece of the sync that reads or writes the table (or saves it) where the table may be touched, the
// windows' thread, and returns once it ended, raising what it raised. None: the piece runs where the sync does.
using TableAccess = std::function<void(const std::function<void()>& piece)>;

// A two-way sync of the contact table with the address book (SyncPlan.h has the rules), of every field but the
// local-only ones (IsLocalOnly), which are never sent, compared or written over. The server is asked
// only for what changed since the last sync when it keeps sync tokens, else for its whole listing. It is written
// first; then the table is saved (in one step, and only when something came in) and, last, the sync state
// beside it records what changed (SyncState.h). A fault raises SyncError, leaving the table and the state as
// they were: what the server got by then is recognised by the next sync, which finishes the work.
// With a session kept from the last sync of the same table, a sync whose server tells its changes looks only at
// the records changed here and the cards changed there since (SyncSession.h); the session is updated, or
// emptied by a fault. Everything the sync does to the table goes through `onTable`, so the sync may run on a
// worker thread: the choice of a conflict is the caller's to bring to the windows' thread.
SyncCounts Synchronize(TVNTRData& data, AddressBook& book, const ConflictChoice& choose,
                       const SyncProgress& progress = {}, SyncSession* session = nullptr,
                       const TableAccess& onTable = {});

} // namespace carddav
