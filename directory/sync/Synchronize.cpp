#include "directory/sync/Synchronize.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/VCardReader.h"
#include "contact/VCardWriter.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardUid.h"
#include <chrono>

namespace carddav {
namespace {

using exchange::Contact;

constexpr std::size_t kFetchBatch = 200;

std::vector<Contact> LocalContacts(dataset::DataSet& table, const exchange::TableFields& fields) {
    exchange::StoredOrder all(table);
    exchange::RowReader rows(table, fields); // one reader for all: its values keep their storage
    std::vector<Contact> out;
    out.reserve(static_cast<std::size_t>(table.RecordCount()));
    for (int row = 0; row < table.RecordCount(); ++row)
        out.push_back(rows.Read(row));
    return out;
}

class Steps {
public:
    Steps(const SyncProgress& progress, std::size_t total) : progress_(progress), total_(total) {}
    void Done(std::size_t n = 1) {
        done_ += n;
        if (progress_ && !progress_(done_, total_))
            throw SyncError("The synchronization was cancelled.");
    }
    void AddTotal(std::size_t n) { total_ += n; }

private:
    const SyncProgress& progress_;
    std::size_t total_;
    std::size_t done_ = 0;
};

} // namespace

SyncCounts Synchronize(TVNTRData& data, AddressBook& book, const ConflictChoice& choose,
                       const SyncProgress& progress) {
    dataset::DataSet& table = data.DataSet();
    table.EndRecord();
    const exchange::TableFields fields(table);
    const std::string statePath = SyncStatePath(data.FileName());
    SyncStateFile stored = ReadSyncState(statePath);
    if (stored.state.addressBook != book.Url())
        stored = SyncStateFile{SyncState{book.Url(), {}, {}}}; // another address book: everything meets anew
    const SyncState& last = stored.state;

    Steps steps(progress, 1);
    // The changes since the last sync when the server can tell them, else the whole listing.
    std::string syncToken = last.syncToken;
    ServerListing server;
    server.reserve(last.cards.size());
    for (const SyncedCard& card : last.cards)
        server.emplace(card.href, card.etag);
    if (!book.ApplyChanges(server, syncToken))
        server = book.List(syncToken);
    steps.Done();
    const std::vector<std::string> toFetch = CardsToFetch(last, server);
    steps.AddTotal(toFetch.size());
    FetchedCards fetched;
    fetched.reserve(toFetch.size());
    std::map<std::string, std::size_t> cut;
    for (std::size_t at = 0; at < toFetch.size(); at += kFetchBatch) {
        const std::vector<std::string> batch(toFetch.begin() + at,
                                             toFetch.begin() + std::min(at + kFetchBatch, toFetch.size()));
        for (auto& [href, text] : book.Fetch(batch)) {
            exchange::VCardReader reader(text);
            std::optional<Contact> contact = reader.Next();
            ServerCard& card = fetched[href];
            card.uid = UidOfCard(text);
            if (contact) {
                exchange::CutToFields(*contact, fields, cut);
                card.contact = std::move(*contact);
            }
        }
        steps.Done(batch.size());
    }
    for (const std::string& href : toFetch)
        if (!fetched.contains(href))
            throw SyncError("The server no longer has '" + href + "' that it listed; please synchronize again.");

    const std::vector<Contact> local = LocalContacts(table, fields);
    const auto seed = static_cast<std::size_t>(std::chrono::system_clock::now().time_since_epoch().count());
    SyncPlan plan = PlanSync(local, last, server, fetched, book.Path(), seed);
    SyncCounts counts;
    counts.conflicts = plan.conflicts.size();
    for (const Conflict& conflict : plan.conflicts)
        Settle(plan, conflict, choose(local[conflict.local], conflict.theirs.base));

    SyncChanges next{syncToken, std::move(plan.settled), std::move(plan.forgotten)};
    steps.AddTotal(plan.uploads.size() + plan.remoteDeletes.size());
    std::string body;
    ServerListing written = server; // the server's cards after this sync's own writes
    for (const Upload& up : plan.uploads) {
        body.clear();
        exchange::AppendVCard(body, local[up.local], up.uid);
        std::string etag = book.Put(up.href, body, up.ifMatch);
        written[up.href] = etag;
        next.cards.push_back({up.href, std::move(etag), up.uid, local[up.local]});
        steps.Done();
    }
    for (const RemoteDelete& gone : plan.remoteDeletes) {
        book.Delete(gone.href, gone.etag);
        written.erase(gone.href);
        steps.Done();
    }
    // A server need not tell of a card made after a sync token and deleted since (xandikos does not), so the
    // token kept must come after this sync's writes: the one of the changes since the listing when they are
    // these writes and nothing else; else none, and the next sync lists everything. The writes are done by
    // now, so a fault here costs only the token.
    if (written != server) {
        ServerListing told = server;
        try {
            if (!book.ApplyChanges(told, next.syncToken) || told != written)
                next.syncToken.clear();
        } catch (const SyncError&) {
            next.syncToken.clear();
        }
    }

    // The table last, in one save: downloads over their records, new ones appended, deletions.
    {
        exchange::StoredOrder all(table);
        for (const Download& down : plan.downloads)
            if (down.local) {
                table.MoveTo(static_cast<int>(*down.local));
                table.Edit();
                exchange::ReplaceContact(table, fields, down.card.base);
                table.Post();
            }
        for (auto it = plan.localDeletes.rbegin(); it != plan.localDeletes.rend(); ++it) {
            table.MoveTo(static_cast<int>(*it));
            table.Delete();
        }
    }
    for (Download& down : plan.downloads) {
        if (!down.local) {
            table.Append();
            exchange::ReplaceContact(table, fields, down.card.base);
            table.Post();
        }
        next.cards.push_back(std::move(down.card));
    }
    counts.uploaded = plan.uploads.size();
    counts.downloaded = plan.downloads.size();
    counts.deletedHere = plan.localDeletes.size();
    counts.deletedThere = plan.remoteDeletes.size();
    data.Save();
    RecordSyncChanges(statePath, std::move(stored), next);
    return counts;
}

} // namespace carddav
