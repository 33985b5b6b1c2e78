#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The XML of WebDAV, read and written by the system's XmlLite.
namespace carddav {

// One <response> of a multistatus answer: its (first) href, the status of the response itself (0 when it only
// has propstat), and the properties of its propstat of status 200 by their local name. A property's value is its
// text, the text of the first <href> inside it, or the resource types inside it apart by blanks (resourcetype).
// Every element is matched by its namespace and local name where the element it is in allows it (a DAV:href
// inside a DAV:response, ...): anything else, other namespaces and properties the client did not ask for among
// them, is passed over with what it holds, and a response without an href is left out. The properties read are
// getetag, resourcetype (collection, CardDAV addressbook), sync-token and current-user-principal of DAV:, and
// address-data and addressbook-home-set of CardDAV.
struct DavResponse {
    std::string href;
    int status = 0;
    std::map<std::string, std::string> props;
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;
};

// Raises SyncError for text that is no multistatus. `readSize`, when not 0, is the most bytes the reader is
// handed at each of its reads of the text: tests hand it every size, so that a value is seen to come whole
// wherever a read ends.
Multistatus ParseMultistatus(std::string_view xml, std::size_t readSize = 0);

// A request body: elements in the DAV: namespace ("D") or the CardDAV one ("C"), e.g. {"D:propfind", ...}.
class XmlBody {
public:
    XmlBody();
    ~XmlBody();
    XmlBody(const XmlBody&) = delete;
    XmlBody& operator=(const XmlBody&) = delete;

    XmlBody& Open(std::string_view qualifiedName);
    XmlBody& Text(std::string_view text);
    XmlBody& Close();
    // An element without content.
    XmlBody& Empty(std::string_view qualifiedName);
    // Closes what is open and gives the UTF-8 text.
    std::string Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace carddav
