#include "directory/sync/Synchronize.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/TextValues.h"
#include "directory/exchange/VCardReader.h"
#include "directory/exchange/VCardUpdate.h"
#include "contact/VCardWriter.h"
#include "directory/store/VNTRData.h"
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

namespace carddav {
namespace {

using exchange::Contact;
using Key = dataset::DataSet::RecordKey;

constexpr std::size_t kFetchBatch = 200;

const char* const kStopped =
    "The synchronization was cancelled: nothing was changed here, and what the server "
    "got before is recognised by the next synchronization.";

// The stages of a sync, each with its steps; every step done is reported, a safe point at which the sync may
// be stopped.
class Steps {
public:
    // More steps than any sync has: what follows a stage before it is known.
    static constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max() / 4;

    explicit Steps(const SyncProgress& progress) : progress_(progress) {}
    // A stage of `total` steps, with at most `rest` steps after it.
    void Begin(SyncStage stage, std::size_t total, std::size_t rest) {
        step_.stage = stage;
        step_.total = total;
        step_.done = 0;
        const std::size_t least = step_.doneInAll + total;
        step_.inAll = std::max(least, std::min(step_.inAll, least + std::min(rest, kUnknown)));
    }
    void Done(std::size_t n = 1) {
        step_.done += n;
        step_.doneInAll += n;
        if (progress_ && !progress_(step_))
            throw SyncError(kStopped);
    }

private:
    const SyncProgress& progress_;
    SyncStep step_{SyncStage::Listing, 0, 0, 0, 2 * kUnknown};
};

// The cards of `hrefs` the server still has, kFetchBatch to a request, each batch asked for twice, one request
// after the other: `take(href, text)` for each card that came the same both times, `unsteady(href)` for each
// that did not (a server, or the reading of its answers, that garbles a card now and then, or a card written
// meanwhile), which the sync cannot take as what the server holds. At most `rest` steps follow.
template <typename Take, typename Unsteady>
void FetchInBatches(AddressBook& book, const std::vector<std::string>& hrefs, std::size_t rest, Steps& steps,
                    const Take& take, const Unsteady& unsteady) {
    steps.Begin(SyncStage::Fetching, hrefs.size(), rest);
    for (std::size_t at = 0; at < hrefs.size(); at += kFetchBatch) {
        const std::vector<std::string> batch(hrefs.begin() + at,
                                             hrefs.begin() + std::min(at + kFetchBatch, hrefs.size()));
        std::vector<std::pair<std::string, std::string>> first = book.Fetch(batch);
        std::unordered_map<std::string, std::string> again;
        for (auto& [href, text] : book.Fetch(batch))
            again.emplace(std::move(href), std::move(text));
        for (auto& [href, text] : first) {
            const auto second = again.find(href);
            if (second != again.end() && second->second == text)
                take(href, text);
            else
                unsteady(href);
        }
        steps.Done(batch.size());
    }
}

// The local contacts a plan looks at, with the record of each.
struct LocalSide {
    std::vector<Contact> contacts;
    std::vector<Key> keys;
};

// What a plan looks at: both sides whole, or only what may have changed since the last sync.
struct Sides {
    LocalSide local;
    LastCards last;
    ServerListing server;
};

// The table in the stored order while it is read or written.
Sides Everything(dataset::DataSet& table, const exchange::TableFields& fields, const SyncStateFile& stored,
                 ServerListing server) {
    Sides sides;
    exchange::RowReader rows(table, fields); // one reader for all: its values keep their storage
    const auto count = static_cast<std::size_t>(table.RecordCount());
    sides.local.contacts.reserve(count);
    sides.local.keys.reserve(count);
    for (int row = 0; row < table.RecordCount(); ++row) {
        sides.local.contacts.push_back(rows.Read(row));
        sides.local.keys.push_back(table.KeyOfRow(row));
    }
    sides.last.reserve(stored.cards.size());
    stored.cards.ForEach([&](const SyncedCard& card) { sides.last.push_back(&card); });
    sides.server = std::move(server);
    return sides;
}

// Values met once each.
class ValueSet {
public:
    void Add(Contact values) {
        const std::size_t hash = HashOfValues(values);
        const auto [from, to] = byHash_.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (values_[it->second] == values)
                return;
        byHash_.emplace(hash, values_.size());
        values_.push_back(std::move(values));
    }
    const std::vector<Contact>& Values() const { return values_; }

private:
    std::vector<Contact> values_;
    std::unordered_multimap<std::size_t, std::size_t> byHash_;
};

// The part of both sides that may have changed since the last sync, which left the records of the table at its
// mark with the values of the state's cards: every local contact and every card whose values were or are those
// of a record changed here, or of a card the server changed; the server's cards of those, and its new ones.
Sides Changed(dataset::DataSet& table, const exchange::TableFields& fields, const SyncStateFile& stored,
              const SyncSession& session, const ServerChanges& serverChanges) {
    const std::vector<dataset::DataSet::MarkedChange> changes = table.ChangesSinceMark();
    exchange::ContactPacker packer(table, fields);
    exchange::RowReader rows(table, fields);
    ValueSet values;
    for (const dataset::DataSet::MarkedChange& change : changes) {
        if (change.before)
            values.Add(packer.Unpack(change.before));
        if (change.live)
            values.Add(rows.Read(table.RowOfKey(change.key)));
    }
    for (const ServerChange& change : serverChanges)
        if (const SyncedCard* card = stored.cards.Find(change.href))
            values.Add(card->base);

    Sides sides;
    std::unordered_set<Key> taken;
    const auto take = [&](Key key, const Contact& contact) {
        if (taken.insert(key).second) {
            sides.local.contacts.push_back(contact);
            sides.local.keys.push_back(key);
        }
    };
    for (const Contact& value : values.Values()) {
        for (const SyncedCard* card : stored.cards.WithBase(value)) {
            sides.last.push_back(card);
            sides.server.emplace(card->href, card->etag);
        }
        const auto [from, to] = session.recordsByValues.equal_range(HashOfValues(value));
        for (auto it = from; it != to; ++it)
            if (const int row = table.RowOfKey(it->second); row >= 0 && rows.Read(row) == value)
                take(it->second, value);
    }
    for (const dataset::DataSet::MarkedChange& change : changes)
        if (change.live)
            take(change.key, rows.Read(table.RowOfKey(change.key)));
    for (const ServerChange& change : serverChanges)
        if (change.etag)
            sides.server[change.href] = *change.etag;
        else
            sides.server.erase(change.href);
    return sides;
}

// Whether the server's cards after the changes it told are those after this sync's own writes (href -> ETag,
// none for a deletion), `before` giving a card's ETag before them.
template <typename Before>
bool OnlyOwnWrites(const ServerChanges& told, const std::unordered_map<std::string, std::optional<std::string>>& writes,
                   const Before& before) {
    std::unordered_map<std::string_view, const std::optional<std::string>*> reported;
    for (const ServerChange& change : told)
        reported[change.href] = &change.etag;
    for (const auto& [href, etag] : writes) {
        const auto it = reported.find(href);
        if ((it != reported.end() ? *it->second : before(href)) != etag)
            return false;
    }
    for (const auto& [href, etag] : reported)
        if (!writes.contains(std::string(href)) && *etag != before(std::string(href)))
            return false;
    return true;
}

// The session's records by their values after the changes since the mark, and a new mark.
void Remark(SyncSession& session, dataset::DataSet& table, const exchange::TableFields& fields) {
    exchange::ContactPacker packer(table, fields);
    exchange::RowReader rows(table, fields);
    for (const dataset::DataSet::MarkedChange& change : table.ChangesSinceMark()) {
        if (change.before) {
            const auto [from, to] = session.recordsByValues.equal_range(HashOfValues(packer.Unpack(change.before)));
            for (auto it = from; it != to; ++it)
                if (it->second == change.key) {
                    session.recordsByValues.erase(it);
                    break;
                }
        }
        if (change.live)
            session.recordsByValues.emplace(HashOfValues(rows.Read(table.RowOfKey(change.key))), change.key);
    }
    table.MarkRecords();
}

// `keep`: the session is kept for a later sync, so the records are marked and indexed by their values.
SyncCounts Run(TVNTRData& data, AddressBook& book, const ConflictChoice& choose, const SyncProgress& progress,
               SyncSession& session, bool keep, const TableAccess& onTable) {
    const auto atTable = [&](const std::function<void()>& piece) { onTable ? onTable(piece) : piece(); };
    dataset::DataSet& table = data.DataSet();
    int postedBefore = 0;
    std::optional<exchange::TableFields> tableFields;
    std::string statePath;
    bool marked = false;
    atTable([&] {
        table.EndRecord();
        postedBefore = table.ChangeCount();
        // The card file's path stays on this computer: not sent, not compared, kept when a card comes down.
        tableFields.emplace(table, exchange::LocalFields::LeftOut);
        statePath = SyncStatePath(data.FileName());
        marked = table.RecordsMarked();
    });
    const exchange::TableFields& fields = *tableFields;
    const bool kept = session.table == &table && marked && session.statePath == statePath &&
                      platform::VersionOf(statePath) == session.stateVersion &&
                      session.state.addressBook == book.Url();
    if (!kept) {
        session.state = ReadSyncState(statePath);
        if (session.state.addressBook != book.Url()) { // another address book: everything meets anew
            session.state = SyncStateFile();
            session.state.addressBook = book.Url();
        }
    }
    SyncStateFile& stored = session.state;

    Steps steps(progress);
    steps.Begin(SyncStage::Listing, 1, Steps::kUnknown);
    // The changes since the last sync when the server can tell them, else the whole listing.
    std::string syncToken = stored.syncToken;
    ServerChanges serverChanges;
    const bool told = book.Changes(syncToken, serverChanges);
    const bool onlyChanges = told && kept;
    Sides sides;
    atTable([&] {
        exchange::StoredOrder all(table);
        if (onlyChanges) {
            sides = Changed(table, fields, stored, session, serverChanges);
        } else {
            ServerListing server;
            if (told) {
                server.reserve(stored.cards.size());
                stored.cards.ForEach([&](const SyncedCard& card) { server.emplace(card.href, card.etag); });
                ApplyServerChanges(server, std::move(serverChanges));
            } else {
                server = book.List(syncToken);
            }
            sides = Everything(table, fields, stored, std::move(server));
            session.recordsByValues.clear();
            if (keep) {
                stored.cards.IndexValues(); // for the later syncs
                session.recordsByValues.reserve(sides.local.contacts.size());
                for (std::size_t l = 0; l < sides.local.contacts.size(); ++l)
                    session.recordsByValues.emplace(HashOfValues(sides.local.contacts[l]), sides.local.keys[l]);
                table.MarkRecords();
            }
        }
    });
    const std::vector<Contact>& local = sides.local.contacts;
    const ServerListing& server = sides.server;
    steps.Done();

    const std::vector<std::string> toFetch = CardsToFetch(sides.last, server);
    FetchedCards fetched;
    fetched.reserve(toFetch.size());
    std::map<std::string, std::size_t> cut;
    // What may follow: an upload of each local contact, a deletion of each card of the last sync, and a read
    // of each upload's card that the last sync kept no text of.
    const std::size_t mostAfter = 2 * local.size() + sides.last.size();
    FetchInBatches(book, toFetch, mostAfter, steps, [&](std::string& href, std::string& text) {
        exchange::VCardReader reader(text);
        std::optional<Contact> contact = reader.Next();
        ServerCard& card = fetched[href];
        card.uid = reader.Uid();
        card.exact = ExactText(text);
        card.readable = card.exact && contact && Recognisable(*contact);
        if (card.readable) {
            exchange::CutToFields(*contact, fields, cut);
            card.contact = std::move(*contact);
        }
        card.text = std::move(text);
    }, [&](const std::string& href) {
        ServerCard& card = fetched[href];
        card.steady = false;
        card.readable = false;
    });
    for (const std::string& href : toFetch)
        if (!fetched.contains(href))
            throw SyncError("The server no longer has '" + href + "' that it listed; please synchronize again.");

    const auto seed = static_cast<std::size_t>(std::chrono::system_clock::now().time_since_epoch().count());
    SyncPlan plan = PlanSync(local, sides.last, server, fetched, book.Path(), seed);
    SyncCounts counts;
    counts.conflicts = plan.conflicts.size();
    counts.compared = local.size() + sides.last.size();
    for (const Conflict& conflict : plan.conflicts)
        Settle(plan, conflict, choose(local[conflict.local], conflict.theirs.base));

    // An upload over a card of a state an older version wrote, which kept no text, changes the server's text too.
    std::vector<std::string> textless;
    std::unordered_map<std::string, Upload*> uploadOf;
    for (Upload& up : plan.uploads)
        if (!up.ifMatch.empty() && up.text.empty()) {
            textless.push_back(up.href);
            uploadOf[up.href] = &up;
        }
    FetchInBatches(book, textless, plan.uploads.size() + plan.remoteDeletes.size(), steps,
                   [&](std::string& href, std::string& text) {
                       if (const auto it = uploadOf.find(href); it != uploadOf.end())
                           it->second->text = std::move(text);
                   },
                   [&](const std::string& href) { uploadOf.erase(href); });
    // An edit whose card did not read the same twice waits here for a later sync: written as the export
    // writes it, it would lose what the server's card has beyond the directory's fields.
    std::erase_if(plan.uploads, [&](const Upload& up) {
        return !up.ifMatch.empty() && up.text.empty() && !uploadOf.contains(up.href);
    });

    SyncChanges next{syncToken, std::move(plan.settled), std::move(plan.forgotten)};
    steps.Begin(SyncStage::Sending, plan.uploads.size() + plan.remoteDeletes.size(), 0);
    std::unordered_map<std::string, std::optional<std::string>> writes; // href -> its ETag after them
    for (const Upload& up : plan.uploads) {
        std::string body;
        if (up.text.empty())
            exchange::AppendVCard(body, local[up.local], up.uid);
        else
            // The card as read through XML, which makes every CR LF an LF: its lines end as a vCard's do again.
            body = exchange::NormalBreaks(exchange::UpdatedVCard(up.text, up.base, local[up.local], up.uid));
        StoredCard stored = book.Put(up.href, body, up.ifMatch);
        writes[up.href] = stored.etag;
        next.cards.push_back({up.href, std::move(stored.etag), up.uid, local[up.local], std::move(stored.text)});
        steps.Done();
    }
    for (const RemoteDelete& gone : plan.remoteDeletes) {
        book.Delete(gone.href, gone.etag);
        writes[gone.href] = std::nullopt;
        steps.Done();
    }
    // A server need not tell of a card made after a sync token and deleted since (xandikos does not), so the
    // token kept must come after this sync's writes: the one of the changes since the listing when they are
    // these writes and nothing else; else none, and the next sync lists everything. The writes are done by
    // now, so a fault here costs only the token.
    if (!writes.empty()) {
        const auto before = [&](const std::string& href) -> std::optional<std::string> {
            if (const auto it = server.find(href); it != server.end())
                return it->second;
            const SyncedCard* card = onlyChanges ? stored.cards.Find(href) : nullptr;
            return card ? std::optional(card->etag) : std::nullopt;
        };
        try {
            ServerChanges after;
            if (!book.Changes(next.syncToken, after) || !OnlyOwnWrites(after, writes, before))
                next.syncToken.clear();
        } catch (const SyncError&) {
            next.syncToken.clear();
        }
    }

    // The table last, in one save, where the table may be touched; from here on nothing stops the sync.
    bool onlyOwnPosts = false;
    atTable([&] {
        // Every record, whatever a quick search or a filter hides (a record they hide has no row), to the end:
        // downloads over their records, deletions, new ones appended, then the records marked anew.
        exchange::StoredOrder all(table);
        for (const Download& down : plan.downloads)
            if (down.local) {
                table.MoveTo(table.RowOfKey(sides.local.keys[*down.local]));
                table.Edit();
                exchange::ReplaceContact(table, fields, down.card.base);
                table.Post();
            }
        for (std::size_t l : plan.localDeletes) {
            table.MoveTo(table.RowOfKey(sides.local.keys[l]));
            table.Delete();
        }
        for (Download& down : plan.downloads) {
            if (!down.local) {
                table.Append();
                exchange::ReplaceContact(table, fields, down.card.base);
                table.Post();
            }
            next.cards.push_back(std::move(down.card));
        }
        // The windows answer during the sync: a record posted meanwhile was not part of it, so the next sync
        // must compare everything to find it.
        onlyOwnPosts = table.ChangeCount() ==
                       postedBefore + static_cast<int>(plan.downloads.size() + plan.localDeletes.size());
        data.Save();
        RecordSyncChanges(statePath, stored, next);
        if (keep && onlyOwnPosts)
            Remark(session, table, fields);
    });
    counts.uploaded = plan.uploads.size();
    counts.downloaded = plan.downloads.size();
    counts.deletedHere = plan.localDeletes.size();
    counts.deletedThere = plan.remoteDeletes.size();
    for (std::string& href : plan.unreadable)
        if (const ServerCard& card = fetched.at(href); !card.steady)
            counts.unsteady.push_back(std::move(href));
        else
            (card.exact ? counts.unreadable : counts.inexact).push_back(std::move(href));
    if (!keep || !onlyOwnPosts) {
        session = SyncSession();
        return counts;
    }
    session.table = &table;
    session.statePath = statePath;
    session.stateVersion = platform::VersionOf(statePath);
    return counts;
}

} // namespace

SyncCounts Synchronize(TVNTRData& data, AddressBook& book, const ConflictChoice& choose,
                       const SyncProgress& progress, SyncSession* session, const TableAccess& onTable) {
    SyncSession once;
    SyncSession& kept = session ? *session : once;
    try {
        return Run(data, book, choose, progress, kept, session != nullptr, onTable);
    } catch (...) {
        kept = SyncSession();
        throw;
    }
}

} // namespace carddav
