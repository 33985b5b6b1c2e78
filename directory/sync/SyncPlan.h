#pragma once
#include "directory/sync/SyncState.h"
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace carddav {

// The server's cards now: href -> ETag.
using ServerListing = std::unordered_map<std::string, std::string>;

// A card the server changed since a sync token: its new ETag, or none when it went.
struct ServerChange {
    std::string href;
    std::optional<std::string> etag;
};
using ServerChanges = std::vector<ServerChange>;

// The listing after the changes, in their order.
void ApplyServerChanges(ServerListing& listing, ServerChanges changes);

// A card read from the server, its values already cut to the table's fields. One the reader could make no
// recognisable contact of (Recognisable), whose text is not exact, or that was not the same at two reads, is not
// readable: the plan leaves it as it is, and writes no edit of its contact here into a text that is not exact or
// not steady.
struct ServerCard {
    std::string uid;
    exchange::Contact contact;
    std::string text;
    bool readable = true;
    bool exact = true;  // false: the text is not valid UTF-8 or holds U+FFFD (ExactText)
    bool steady = true; // false: two reads of it, one after the other, gave different texts
};

// Whether a card's text can be read exactly: valid UTF-8 without U+FFFD, the mark a conversion leaves where it
// could not read a character (the client's reading of the server's answers makes every byte that is not UTF-8
// one).
bool ExactText(std::string_view text);
using FetchedCards = std::unordered_map<std::string, ServerCard>;

// Cards of the last sync's state that a plan looks at (all of them, or those that may have changed).
using LastCards = std::vector<const SyncedCard*>;

// Whether a contact has what tells it from others: a name, a company or a mail address. Without any, it could
// only be shown as a blank row, nor can a later sync find it again.
bool Recognisable(const exchange::Contact& contact);

// The cards whose bodies the plan needs: new on the server or changed there since the last sync, and those whose
// values the last sync could not recognise (an older version took in such cards as blank rows), read again.
std::vector<std::string> CardsToFetch(const LastCards& last, const ServerListing& server);

// Local contacts are numbered by their place in `local`.
struct Upload {
    std::size_t local;
    std::string href;
    std::string uid;
    std::string ifMatch; // the ETag the server must still have; empty for a card the server must not have yet
    std::string text;    // the card the server had, which the upload changes where the values differ from `base`;
    exchange::Contact base; // empty when the card is written as the export writes it
};
struct RemoteDelete {
    std::string href;
    std::string etag;
};
// The server's version written over a local contact, or added as a new one (no `local`).
struct Download {
    std::optional<std::size_t> local;
    SyncedCard card;
};
// Changed on both sides since the last sync (or met on both sides at a first sync) with different values.
struct Conflict {
    std::size_t local;
    SyncedCard theirs; // the server's version, ETag and identity
};

// Cards the plan leaves as the last sync had them on both sides are in none of its lists, so that a plan costs
// time in proportion to what changed.
struct SyncPlan {
    std::vector<Upload> uploads;
    std::vector<RemoteDelete> remoteDeletes;
    std::vector<Download> downloads;
    std::vector<std::size_t> localDeletes; // ascending
    std::vector<Conflict> conflicts;
    std::vector<SyncedCard> settled;       // already the same on both sides, with a new ETag or newly met
    std::vector<std::string> forgotten;    // cards of the last sync that neither side keeps after this one
    std::vector<std::string> unreadable;   // the server's cards that are not readable, left as they are, by href
};

// The two-way decisions: which contact changed where since `last` (a local contact is the one it was by its
// values, else by the duplicate check's keys), and what each side needs. A change on one side goes to the other;
// a deletion on one side deletes on the other unless the other changed the contact, which then comes back
// (nothing is lost unseen); a change on both sides to different values is a conflict. A local contact new since
// `last` that the duplicate check finds among the server's new cards is the same contact, not a second one.
// `fetched` must hold every card of CardsToFetch. `uidSeed` makes the UIDs of new cards unique to this sync.
// The plan may be made for a part of both sides: every local contact and every card of the last sync whose
// values are among some values, with the server's cards of those and the server's new ones; for the rest, which
// neither side changed, it would decide nothing. A card that is not readable goes nowhere and is deleted nowhere;
// only an edit here of the contact it was linked to is written into it.
SyncPlan PlanSync(const std::vector<exchange::Contact>& local, const LastCards& last, const ServerListing& server,
                  const FetchedCards& fetched, const std::string& addressBookPath, std::size_t uidSeed);

// Settles a conflict: keeping the local version uploads it over the server's; else the server's is downloaded.
void Settle(SyncPlan& plan, const Conflict& conflict, bool keepLocal);

} // namespace carddav
