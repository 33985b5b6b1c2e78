#include "directory/sync/CardDavBook.h"
#include "directory/sync/DavXml.h"
#include <algorithm>

namespace carddav {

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
        throw SyncError("The server has no room left for the address book (" + what + ").");
    default:
        throw SyncError("The server answered " + std::to_string(response.status) + " (" + what + ").");
    }
}

CardDavBook::CardDavBook(HttpClient& http, std::string url) : http_(http), url_(std::move(url)) {
    if (url_.empty() || url_.back() != '/')
        url_ += '/';
    std::tie(origin_, path_) = SplitUrl(url_);
}

std::string CardDavBook::UrlOf(const std::string& href) const {
    return href.starts_with("/") ? origin_ + href : href;
}

HttpResponse CardDavBook::Send(const std::string& method, const std::string& url, std::string body,
                               std::vector<std::pair<std::string, std::string>> headers) {
    if (!body.empty())
        headers.emplace_back("Content-Type", "application/xml; charset=utf-8");
    return http_.Send({method, url, std::move(headers), std::move(body)});
}

ServerListing CardDavBook::List() {
    XmlBody body;
    body.Open("D:propfind").Open("D:prop").Empty("D:getetag").Empty("D:resourcetype");
    const HttpResponse answer = Send("PROPFIND", url_, body.Finish(), {{"Depth", "1"}});
    CheckStatus(answer, {207}, "listing the address book");
    ServerListing listing;
    for (DavResponse& r : ParseMultistatus(answer.body).responses) {
        std::string href = SplitUrl(r.href).second;
        if (href.ends_with('/') || r.props["resourcetype"].find("collection") != std::string::npos)
            continue; // the address book itself
        listing[std::move(href)] = r.props["getetag"];
    }
    return listing;
}

std::vector<std::pair<std::string, std::string>> CardDavBook::Fetch(const std::vector<std::string>& hrefs) {
    XmlBody body;
    body.Open("C:addressbook-multiget").Open("D:prop").Empty("D:getetag").Empty("C:address-data").Close();
    for (const std::string& href : hrefs)
        body.Open("D:href").Text(href).Close();
    const HttpResponse answer = Send("REPORT", url_, body.Finish(), {{"Depth", "1"}});
    CheckStatus(answer, {207}, "reading contacts");
    std::vector<std::pair<std::string, std::string>> cards;
    for (DavResponse& r : ParseMultistatus(answer.body).responses)
        if (const auto data = r.props.find("address-data"); data != r.props.end())
            cards.emplace_back(SplitUrl(r.href).second, std::move(data->second));
    return cards;
}

std::string CardDavBook::Put(const std::string& href, const std::string& vcard, const std::string& ifMatch) {
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "text/vcard; charset=utf-8"}};
    if (ifMatch.empty())
        headers.emplace_back("If-None-Match", "*");
    else
        headers.emplace_back("If-Match", ifMatch);
    const HttpResponse answer = http_.Send({"PUT", UrlOf(href), std::move(headers), vcard});
    CheckStatus(answer, {200, 201, 204}, "storing " + href);
    return answer.etag;
}

void CardDavBook::Delete(const std::string& href, const std::string& etag) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!etag.empty())
        headers.emplace_back("If-Match", etag);
    const HttpResponse answer = http_.Send({"DELETE", UrlOf(href), std::move(headers), {}});
    CheckStatus(answer, {200, 204, 404}, "deleting " + href); // gone already is what was asked
}

} // namespace carddav
