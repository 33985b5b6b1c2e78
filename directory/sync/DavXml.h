#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The XML of WebDAV, read and written by the system's XmlLite.
namespace carddav {

// One <response> of a multistatus answer: its href, the status of the response itself (0 when it only has
// propstat), and the properties found (status 200) by their local name. A property's value is its text, the
// text of an <href> inside it, or the local names of the elements inside it apart by blanks (resourcetype).
struct DavResponse {
    std::string href;
    int status = 0;
    std::map<std::string, std::string> props;
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;
};

// Raises SyncError for text that is no multistatus.
Multistatus ParseMultistatus(std::string_view xml);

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
