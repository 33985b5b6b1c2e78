#pragma once
#include "directory/sync/SyncPlan.h"
#include "platform/Exception.h"
#include <string>
#include <utility>
#include <vector>

namespace carddav {

// A fault of the server or of the way to it, with the message a user is shown; the sync stops and the next
// one finishes its work.
class SyncError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A card as a server stored it: its ETag, and its text, which may differ from the text sent (a server may
// store a card as it renders it anew).
struct StoredCard {
    std::string etag;
    std::string text;
};

// One address book on a server, as a sync uses it. Every call raises SyncError when it fails.
class AddressBook {
public:
    virtual ~AddressBook() = default;
    // Its URL, and the path of that URL (which the server's hrefs start with).
    virtual const std::string& Url() const = 0;
    virtual const std::string& Path() const = 0;
    // Every card: href -> ETag, and the server's sync token of that moment (empty when it keeps none).
    virtual ServerListing List(std::string& syncToken) = 0;
    // What changed since `syncToken`, in `changes`, the token becoming the new one; false, with nothing
    // changed, when the server cannot tell (no such report, a token too old).
    virtual bool Changes(std::string& syncToken, ServerChanges& changes) = 0;
    // The vCard text of each href asked for that the server still has, as (href, text).
    virtual std::vector<std::pair<std::string, std::string>> Fetch(const std::vector<std::string>& hrefs) = 0;
    // Stores a card: over the version `ifMatch` when given (the server refuses when it has another), else
    // only where the server has none. Returns the card as the server keeps it, its ETag never empty.
    virtual StoredCard Put(const std::string& href, const std::string& vcard, const std::string& ifMatch) = 0;
    // Deletes a card if the server still has the version `etag`.
    virtual void Delete(const std::string& href, const std::string& etag) = 0;
};

} // namespace carddav
