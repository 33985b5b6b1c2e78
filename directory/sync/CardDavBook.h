#pragma once
#include "directory/sync/AddressBook.h"
#include "directory/sync/DavXml.h"
#include "directory/sync/HttpClient.h"

namespace carddav {

// An address book on a CardDAV server, by its collection's URL.
class CardDavBook : public AddressBook {
public:
    CardDavBook(HttpClient& http, std::string url);

    const std::string& Url() const override { return url_; }
    const std::string& Path() const override { return path_; }
    ServerListing List(std::string& syncToken) override;
    bool Changes(std::string& syncToken, ServerChanges& changes) override;
    std::vector<std::pair<std::string, std::string>> Fetch(const std::vector<std::string>& hrefs) override;
    StoredCard Put(const std::string& href, const std::string& vcard, const std::string& ifMatch) override;
    void Delete(const std::string& href, const std::string& etag) override;

private:
    HttpResponse Send(const std::string& method, const std::string& url, std::string body,
                      std::vector<std::pair<std::string, std::string>> headers = {});
    // The URL of an href of the server's answers (read against the address book's URL) and its path, which is
    // how a sync keeps it; both raise SyncError for one on another origin.
    std::string UrlOf(const std::string& href) const;
    std::string HrefOf(const std::string& href) const;
    // The addressbook-multiget of `hrefs`: the responses of the cards the server has.
    std::vector<DavResponse> Multiget(const std::vector<std::string>& hrefs);
    // One sync-collection report from `syncToken` (empty: every card); false when the server cannot answer it
    // so.
    bool SyncReport(std::string& syncToken, ServerChanges& changes, bool initial);

    HttpClient& http_;
    std::string url_;
    std::string path_;
};

// The URL of the address book at `url`: the URL itself when it is one, else the first address book of the
// user's address book home, found from the server's /.well-known/carddav or the URL through the current user's
// principal. Every href and redirect must stay on the origin of `url`. Raises SyncError when there is none.
std::string DiscoverAddressBook(HttpClient& http, const std::string& url);

// Raises SyncError with the message a user is shown for an answer that is not one of `expected`: the user name
// or password refused, the server full, a card changed meanwhile, or the status the server gave.
void CheckStatus(const HttpResponse& response, std::initializer_list<int> expected, const std::string& what);

} // namespace carddav
