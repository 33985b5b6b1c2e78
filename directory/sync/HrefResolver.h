#pragma once
#include <optional>
#include <string>
#include <string_view>

// The hrefs of a server's answers turned into URLs (RFC 3986), and the origin they must stay on.
namespace carddav {

// A URI reference split into its five parts (RFC 3986, appendix B); a part that is absent is empty and not "has".
struct UriParts {
    std::string_view scheme, authority, path, query, fragment;
    bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
};
UriParts SplitUri(std::string_view reference);

// The path without its "." and ".." segments (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view path);

// `reference` resolved against the absolute URI `base` (RFC 3986, 5.2.2), without the fragment, which never
// goes to a server.
std::string ResolveReference(std::string_view base, std::string_view reference);

// Scheme, host and port of an http or https URL, compared as RFC 3986 says: scheme and host in either case,
// the default port the same as none. None for another scheme, no host, a bad port or a user name in it.
struct Origin {
    std::string scheme, host;
    int port = 0;
    bool operator==(const Origin&) const = default;
};
std::optional<Origin> OriginOf(std::string_view url);

// "https://h:8443" of "https://h:8443/a/b/", as written there: for messages.
std::string OriginText(std::string_view url);
// The path and query of an absolute URL ("/a/b/?q"; "/" when it has no path): how hrefs are kept.
std::string PathOf(std::string_view url);

// The URL that `href`, read in the answer to a request of `base`, stands for, spelt on the origin of `home`
// (the address the user set). Raises SyncError naming the href when it is on another origin, before anything
// goes there, so that the credentials of `home` never reach another server.
std::string HrefUrl(std::string_view home, std::string_view base, std::string_view href);

} // namespace carddav
