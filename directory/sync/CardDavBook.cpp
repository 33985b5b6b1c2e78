/*
 * Talks CardDAV over HTTP for one address book: it lists cards, asks for changes since a token,
 * and reads, stores and deletes cards, and apart from the class it finds the address book's URL.
 * XML requests are built with XmlBody, answers go through CheckStatus and then ParseMultistatus,
 * and hrefs are brought to one form, the path of their full URL, so that they can be compared.
 * Listing and asking for changes share one sync-collection report, with a PROPFIND as the
 * listing's fallback. The sync token belongs to the caller, who passes it in and gets the new one
 * back.
 */
#include "directory/sync/CardDavBook.h"
#include "directory/sync/DavXml.h"
#include "directory/sync/HrefResolver.h"
#include <algorithm>

namespace carddav {

// The expected statuses are looked at first, so a caller can accept one that is otherwise an
// error: Delete passes 404 as success, while a listing that gets 404 throws. `what` names the step
// that failed inside the message.
void CheckStatus(const HttpResponse& response, std::initializer_list<int> expected, const std::string& what) {
    if (std::find(expected.begin(), expected.end(), response.status) != expected.end())
        return;
    switch (response.status) {
    case 401:
    case 403:
        throw SyncError("The server refused the user name or the password (" + what + ").");
    case 404:
        throw SyncError("The server has no address book at this address (" + what + ").");
    case 412:
        throw SyncError("A contact was changed on the server meanwhile (" + what +
                        "). Synchronize again to see the change.");
    case 507:
        throw SyncError("The server is full: it has no room left for the address book (" + what +
                        "). Free space on the server, or ask its administrator to, then synchronize again; "
                        "nothing was changed in the directory.");
    default:
        throw SyncError("The server answered " + std::to_string(response.status) + " (" + what + ").");
    }
}

CardDavBook::CardDavBook(HttpClient& http, std::string url) : http_(http), url_(std::move(url)) {
    // By the usual URL rules a relative href replaces whatever follows the last slash: against
    // ".../book", "a.vcf" would become ".../a.vcf" instead of ".../book/a.vcf". The path is taken
    // after this, so it belongs to the completed URL.
    if (url_.empty() || url_.back() != '/')
        url_ += '/';
    path_ = PathOf(url_);
}

std::string CardDavBook::UrlOf(const std::string& href) const {
    return HrefUrl(url_, url_, href);
}

std::string CardDavBook::HrefOf(const std::string& href) const {
    return PathOf(UrlOf(href));
}

HttpResponse CardDavBook::Send(const std::string& method, const std::string& url, std::string body,
                               std::vector<std::pair<std::string, std::string>> headers) {
    // Only XML bodies go through here; Put calls the HTTP client itself because its body is a
    // vCard with its own Content-Type.
    if (!body.empty())
        headers.emplace_back("Content-Type", "application/xml; charset=utf-8");
    return http_.Send({method, url, std::move(headers), std::move(body)});
}

ServerListing CardDavBook::List(std::string& syncToken) {
    // The whole listing, with a token for the next sync: the initial sync-collection report (an empty token)
    // where the server has it, which radicale answers many times faster than a PROPFIND of the same cards
    // (10,000 cards: about 4 s against 50 s); else a PROPFIND.
    ServerListing listing;
    syncToken.clear();
    // The report fills a change list, which is then applied to an empty listing, so the result is
    // the whole set of cards.
    if (ServerChanges cards; SyncReport(syncToken, cards, true)) {
        ApplyServerChanges(listing, std::move(cards));
        return listing;
    }
    syncToken.clear();
    XmlBody body;
    // The elements still open here are closed by Finish, which ends the document.
    body.Open("D:propfind").Open("D:prop").Empty("D:getetag").Empty("D:resourcetype").Empty("D:sync-token");
    const HttpResponse answer = Send("PROPFIND", url_, body.Finish(), {{"Depth", "1"}});
    CheckStatus(answer, {207}, "listing the address book");
    for (DavResponse& r : ParseMultistatus(answer.body).responses) {
        std::string href = HrefOf(r.href);
        if (href.ends_with('/') || r.props["resourcetype"].find("collection") != std::string::npos) {
            syncToken = r.props["sync-token"]; // the address book itself
            continue;
        }
        // A card whose ETag is not given is still listed, with an empty one.
        listing[std::move(href)] = r.props["getetag"];
    }
    return listing;
}

bool CardDavBook::Changes(std::string& syncToken, ServerChanges& changes) {
    // To SyncReport an empty token means every card, which would be taken here for a list of
    // changes.
    if (syncToken.empty())
        return false;
    return SyncReport(syncToken, changes, false);
}

bool CardDavBook::SyncReport(std::string& syncToken, ServerChanges& changes, bool initial) {
    XmlBody body;
    body.Open("D:sync-collection").Open("D:sync-token").Text(syncToken).Close();
    body.Open("D:sync-level").Text("1").Close().Open("D:prop").Empty("D:getetag");
    const HttpResponse answer = Send("REPORT", url_, body.Finish());
    // A token the server no longer knows, or no such report (or, for the whole listing, one the server would
    // cut short, 507): the caller asks otherwise. xandikos 0.2.8 answers a token it does not know with 500.
    if (answer.status == 400 || answer.status == 403 || answer.status == 409 || answer.status == 501 ||
        answer.status == 405 || (initial && answer.status == 507) || (!initial && answer.status == 500))
        return false;
    // The statuses that call for a fallback must be handled before this, since CheckStatus would
    // throw for them. A 401 or 404 does get here and stops the sync.
    CheckStatus(answer, {207}, initial ? "listing the address book" : "asking for the changes");
    Multistatus report = ParseMultistatus(answer.body);
    // Without a new token the answer is dropped before `changes` is touched, and the caller falls
    // back as for a refused report.
    if (report.syncToken.empty())
        return false;
    changes.clear();
    changes.reserve(report.responses.size());
    for (DavResponse& r : report.responses) {
        std::string href = HrefOf(r.href);
        if (href.ends_with('/'))
            continue;
        // This is the status of the response itself, not of a propstat: 404 marks a card that is
        // gone, recorded without an ETag. A response with neither that status nor an ETag is left
        // out.
        if (r.status == 404)
            changes.push_back({std::move(href), std::nullopt});
        else if (const auto etag = r.props.find("getetag"); etag != r.props.end())
            changes.push_back({std::move(href), std::move(etag->second)});
    }
    // The token moves on only after every href has been read, so an exception from HrefOf leaves
    // the caller with the old one and the same changes can be asked for again.
    syncToken = std::move(report.syncToken);
    return true;
}

std::vector<DavResponse> CardDavBook::Multiget(const std::vector<std::string>& hrefs) {
    XmlBody body;
    // Close ends D:prop, so the hrefs that follow are its siblings inside the multiget.
    body.Open("C:addressbook-multiget").Open("D:prop").Empty("D:getetag").Empty("C:address-data").Close();
    for (const std::string& href : hrefs)
        body.Open("D:href").Text(href).Close();
    const HttpResponse answer = Send("REPORT", url_, body.Finish(), {{"Depth", "1"}});
    CheckStatus(answer, {207}, "reading contacts");
    std::vector<DavResponse> cards;
    // Cards without text, such as those the server no longer has, are dropped, and the order is
    // the server's. The result can be shorter than `hrefs`, so callers match by href and not by
    // position.
    for (DavResponse& r : ParseMultistatus(answer.body).responses)
        if (r.props.contains("address-data")) {
            r.href = HrefOf(r.href);
            cards.push_back(std::move(r));
        }
    return cards;
}

std::vector<std::pair<std::string, std::string>> CardDavBook::Fetch(const std::vector<std::string>& hrefs) {
    std::vector<std::pair<std::string, std::string>> cards;
    for (DavResponse& r : Multiget(hrefs))
        cards.emplace_back(std::move(r.href), std::move(r.props["address-data"]));
    return cards;
}

StoredCard CardDavBook::Put(const std::string& href, const std::string& vcard, const std::string& ifMatch) {
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "text/vcard; charset=utf-8"}};
    // With no known version, "*" makes the server refuse if any card is already there. Either
    // condition failing gives 412, which CheckStatus reports as a contact changed meanwhile.
    if (ifMatch.empty())
        headers.emplace_back("If-None-Match", "*");
    else
        headers.emplace_back("If-Match", ifMatch);
    const HttpResponse answer = http_.Send({"PUT", UrlOf(href), std::move(headers), vcard});
    CheckStatus(answer, {200, 201, 204}, "storing " + href);
    // An ETag in the answer is taken to mean the text was kept as sent, which saves a second
    // request.
    if (!answer.etag.empty())
        return {answer.etag, vcard};
    // A server that stores a card otherwise than it was sent need not tell its ETag (RFC 6352 allows it):
    // the card is read back, so that what is recorded is what the server keeps.
    for (DavResponse& r : Multiget({href}))
        if (r.href == href && !r.props["getetag"].empty())
            return {std::move(r.props["getetag"]), std::move(r.props["address-data"])};
    // The PUT has already succeeded here, so the card is on the server although the call throws.
    throw SyncError("The server stored " + href + " without telling its ETag, nor does it tell it when asked; "
                    "the synchronization stopped.");
}

void CardDavBook::Delete(const std::string& href, const std::string& etag) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!etag.empty())
        headers.emplace_back("If-Match", etag);
    const HttpResponse answer = http_.Send({"DELETE", UrlOf(href), std::move(headers), {}});
    CheckStatus(answer, {200, 204, 404}, "deleting " + href); // gone already is what was asked
}

namespace {

// The properties of `url` itself (Depth 0), following redirects within the origin of `home`.
DavResponse PropertiesOf(HttpClient& http, const std::string& home, std::string& url,
                         std::initializer_list<const char*> props) {
    // At most five requests are sent. `url` is updated at each redirect, so the caller is left
    // with the address that answered and can resolve the hrefs in the answer against it.
    for (int redirects = 0; redirects < 5; ++redirects) {
        XmlBody body;
        body.Open("D:propfind").Open("D:prop");
        for (const char* prop : props)
            body.Empty(prop);
        const HttpResponse answer = http.Send(
            {"PROPFIND", url, {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}}, body.Finish()});
        if (answer.status >= 300 && answer.status < 400 && !answer.location.empty()) {
            url = HrefUrl(home, url, answer.location);
            continue;
        }
        CheckStatus(answer, {207}, "looking for the address book");
        Multistatus status = ParseMultistatus(answer.body);
        if (status.responses.empty())
            throw SyncError("The server said nothing about " + url + ".");
        // A server may tell of a missing address inside the multistatus (xandikos: a response of 404).
        if (const int found = status.responses.front().status; found != 0) {
            // The inner status is wrapped as an HTTP answer to get the same messages: a 404 inside
            // a 207 reads like a plain 404. Zero means the response carried no status of its own.
            HttpResponse missing;
            missing.status = found;
            CheckStatus(missing, {200}, "looking for the address book");
        }
        return std::move(status.responses.front());
    }
    throw SyncError("The server redirects without end from " + url + ".");
}

bool IsAddressBook(const DavResponse& r) {
    const auto type = r.props.find("resourcetype");
    // The spaces on both sides make this a whole-word match: "collection addressbook" becomes "
    // collection addressbook " and matches, while a longer name that merely contains the word does
    // not.
    return type != r.props.end() && (" " + type->second + " ").find(" addressbook ") != std::string::npos;
}

} // namespace

std::string DiscoverAddressBook(HttpClient& http, const std::string& url) {
    // Every href is read against the URL of the request it answers, after its redirects.
    std::string at = url;
    DavResponse here = PropertiesOf(http, url, at, {"D:resourcetype", "D:current-user-principal"});
    if (IsAddressBook(here))
        return at;
    std::string principal = here.props["current-user-principal"];
    // `at` moves to the well-known address along with the request, because the principal's href
    // must be resolved against the URL that gave it.
    if (principal.empty()) {
        at = HrefUrl(url, url, "/.well-known/carddav");
        principal = PropertiesOf(http, url, at, {"D:current-user-principal"}).props["current-user-principal"];
    }
    if (principal.empty())
        throw SyncError("The server at " + url + " does not say where the user's address books are.");
    std::string principalUrl = HrefUrl(url, at, principal);
    const std::string home =
        PropertiesOf(http, url, principalUrl, {"C:addressbook-home-set"}).props["addressbook-home-set"];
    if (home.empty())
        throw SyncError("The server at " + url + " has no address books for this user.");
    XmlBody body;
    body.Open("D:propfind").Open("D:prop").Empty("D:resourcetype");
    const std::string homeUrl = HrefUrl(url, principalUrl, home);
    const HttpResponse answer = http.Send(
        {"PROPFIND", homeUrl, {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}}, body.Finish()});
    // Unlike the lookups before it, this request follows no redirect: a 3xx is raised as an error.
    CheckStatus(answer, {207}, "listing the address books");
    std::vector<std::string> books;
    for (const DavResponse& r : ParseMultistatus(answer.body).responses)
        if (IsAddressBook(r))
            books.push_back(HrefUrl(url, homeUrl, r.href));
    if (books.empty())
        throw SyncError("The server at " + url + " has no address books for this user.");
    // Sorting makes the choice independent of the server's order: of ".../work/" and ".../home/",
    // the second is taken on each run.
    std::sort(books.begin(), books.end());
    return books.front();
}

} // namespace carddav
