#include "directory/sync/SyncPlan.h"
#include "directory/exchange/DuplicateFinder.h"
#include "contact/VCardWriter.h"
#include "platform/Utf8.h"
#include <algorithm>
#include <functional>
#include <unordered_set>

namespace carddav {
namespace {

using exchange::Contact;

// The href of a new card: the address book's path and the UUID of the UID.
std::string NewHref(const std::string& addressBookPath, std::string_view uid) {
    // With the path "/book" and the UID "urn:uuid:1a-2b" the result is "/book/1a-2b.vcf".
    if (uid.starts_with("urn:uuid:"))
        uid.remove_prefix(9);
    // Characters outside this set are dropped, so a slash or a percent sign in a UID cannot change
    // the path.
    std::string name;
    for (char c : uid)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')
            name += c;
    std::string href = addressBookPath;
    if (href.empty() || href.back() != '/')
        href += '/';
    return href + name + ".vcf";
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

} // namespace

void ApplyServerChanges(ServerListing& listing, ServerChanges changes) {
    // Two changes to one href act in turn, so the later one wins; removing an href that the
    // listing lacks does nothing.
    for (ServerChange& change : changes)
        if (change.etag)
            listing[std::move(change.href)] = std::move(*change.etag);
        else
            listing.erase(change.href);
}

bool ExactText(std::string_view text) {
    return platform::IsValidUtf8(text) && text.find("\xEF\xBF\xBD") == std::string_view::npos;
}

bool Recognisable(const Contact& c) {
    using F = exchange::ContactField;
    return !c[F::LastName].empty() || !c[F::FirstName].empty() || !c[F::Company].empty() || !c[F::Mail].empty();
}

std::vector<std::string> CardsToFetch(const LastCards& last, const ServerListing& server) {
    std::vector<std::string> out;
    std::size_t stillThere = 0;
    for (const SyncedCard* card : last)
        if (const auto it = server.find(card->href); it != server.end()) {
            ++stillThere;
            if (it->second != card->etag || !Recognisable(card->base))
                out.push_back(card->href);
        }
    if (stillThere < server.size()) { // cards new on the server
        std::unordered_set<std::string_view> known;
        known.reserve(last.size());
        for (const SyncedCard* card : last)
            known.insert(card->href);
        for (const auto& entry : server)
            if (!known.contains(entry.first))
                out.push_back(entry.first);
    }
    std::sort(out.begin(), out.end());
    return out;
}

SyncPlan PlanSync(const std::vector<Contact>& local, const LastCards& last, const ServerListing& server,
                  const FetchedCards& fetched, const std::string& addressBookPath, std::size_t uidSeed) {
    SyncPlan plan;
    // Which local contact each card of the last sync is now: first by equal values, then by the keys.
    std::vector<std::size_t> localOfCard(last.size(), kNone);
    std::vector<bool> localTaken(local.size(), false);
    {
        // (hash of the values, card), sorted: one block of memory rather than a node for each card.
        std::vector<std::pair<std::size_t, std::size_t>> cardsByHash(last.size());
        for (std::size_t i = 0; i < last.size(); ++i)
            cardsByHash[i] = {HashOfValues(last[i]->base), i};
        std::sort(cardsByHash.begin(), cardsByHash.end());
        for (std::size_t l = 0; l < local.size(); ++l) {
            const std::size_t hash = HashOfValues(local[l]);
            auto it = std::lower_bound(cardsByHash.begin(), cardsByHash.end(), std::pair{hash, std::size_t{0}});
            for (; it != cardsByHash.end() && it->first == hash; ++it)
                if (localOfCard[it->second] == kNone && last[it->second]->base == local[l]) {
                    localOfCard[it->second] = l;
                    localTaken[l] = true;
                    break;
                }
        }
        exchange::DuplicateFinder edited;
        for (std::size_t i = 0; i < last.size(); ++i)
            if (localOfCard[i] == kNone)
                edited.Add(exchange::KeysOf(last[i]->base), i);
        for (std::size_t l = 0; l < local.size(); ++l) {
            if (localTaken[l])
                continue;
            const std::optional<std::size_t> i = edited.Find(exchange::KeysOf(local[l]));
            if (i && localOfCard[*i] == kNone) {
                localOfCard[*i] = l;
                localTaken[l] = true;
            }
        }
    }

    // The server's cards that the last sync knew, among those fetched: the others are new there.
    std::unordered_set<std::string_view> fetchedKnown;
    for (std::size_t i = 0; i < last.size(); ++i) {
        const SyncedCard& was = *last[i];
        const auto found = fetched.find(was.href);
        const ServerCard* read = found != fetched.end() ? &found->second : nullptr;
        if (read)
            fetchedKnown.insert(was.href);
        const std::size_t l = localOfCard[i];
        const auto onServer = server.find(was.href);
        const bool serverHas = onServer != server.end();
        const bool localHas = l != kNone;
        const bool localChanged = localHas && !(local[l] == was.base);
        if (read && !read->readable) {
            // Neither taken in nor deleted: the contact here stays as it is, and only its edit goes there.
            plan.unreadable.push_back(was.href);
            if (localChanged && serverHas && read->exact && read->steady)
                plan.uploads.push_back({l, was.href, was.uid, onServer->second, read->text, was.base});
            continue;
        }
        // A card read again because its values were not recognisable has changed when it reads otherwise now.
        const bool serverChanged = serverHas && (onServer->second != was.etag || (read && !(read->contact == was.base)));
        if (localHas && serverHas && !localChanged && !serverChanged)
            continue; // as the last sync left it on both sides
        const auto theirs = [&] {
            return SyncedCard{was.href, onServer->second, read->uid, read->contact, read->text};
        };
        if (localHas && serverHas) {
            if (!serverChanged)
                plan.uploads.push_back({l, was.href, was.uid, was.etag, was.text, was.base});
            else if (!localChanged)
                plan.downloads.push_back({l, theirs()});
            else if (SyncedCard card = theirs(); card.base == local[l])
                plan.settled.push_back(std::move(card));
            else
                plan.conflicts.push_back({l, std::move(card)});
        } else if (localHas) {
            // Deleted on the server: gone here too, unless changed here meanwhile.
            if (localChanged) {
                plan.uploads.push_back({l, was.href, was.uid, {}, was.text, was.base});
            } else {
                plan.localDeletes.push_back(l);
                plan.forgotten.push_back(was.href);
            }
        } else if (serverHas) {
            // Deleted here: gone there too, unless changed there meanwhile.
            if (serverChanged) {
                plan.downloads.push_back({std::nullopt, theirs()});
            } else {
                plan.remoteDeletes.push_back({was.href, was.etag});
                plan.forgotten.push_back(was.href);
            }
        } else {
            plan.forgotten.push_back(was.href);
        }
    }

    // Cards new on the server meet the local contacts new since the last sync through the duplicate check.
    exchange::DuplicateFinder newLocal;
    for (std::size_t l = 0; l < local.size(); ++l)
        if (!localTaken[l])
            newLocal.Add(exchange::KeysOf(local[l]), l);
    std::vector<std::string> newHrefs;
    for (const auto& entry : fetched)
        if (!fetchedKnown.contains(entry.first) && server.contains(entry.first))
            newHrefs.push_back(entry.first);
    std::sort(newHrefs.begin(), newHrefs.end()); // the same plan for the same sides, whatever the hash order
    for (const std::string& href : newHrefs) {
        const ServerCard& card = fetched.at(href);
        if (!card.readable) {
            plan.unreadable.push_back(href);
            continue;
        }
        SyncedCard theirs{href, server.at(href), card.uid, card.contact, card.text};
        const std::optional<std::size_t> l = newLocal.Find(exchange::KeysOf(card.contact));
        if (!l || localTaken[*l]) {
            plan.downloads.push_back({std::nullopt, std::move(theirs)});
            continue;
        }
        localTaken[*l] = true;
        if (local[*l] == theirs.base)
            plan.settled.push_back(std::move(theirs));
        else
            plan.conflicts.push_back({*l, std::move(theirs)});
    }
    for (std::size_t l = 0; l < local.size(); ++l) {
        if (localTaken[l])
            continue;
        std::string uid = exchange::ContactUid(local[l], uidSeed * 1000003u + l);
        std::string href = NewHref(addressBookPath, uid);
        plan.uploads.push_back({l, std::move(href), std::move(uid), {}, {}, {}});
    }
    std::sort(plan.localDeletes.begin(), plan.localDeletes.end());
    std::sort(plan.unreadable.begin(), plan.unreadable.end());
    return plan;
}

void Settle(SyncPlan& plan, const Conflict& conflict, bool keepLocal) {
    if (keepLocal) {
        plan.uploads.push_back({conflict.local, conflict.theirs.href, conflict.theirs.uid, conflict.theirs.etag,
                                conflict.theirs.text, conflict.theirs.base});
    } else {
        plan.downloads.push_back({conflict.local, conflict.theirs});
    }
}

} // namespace carddav
