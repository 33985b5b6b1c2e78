/*
 * Turns an href from a server's answer into a URL that may be requested, or refuses it. HrefUrl
 * resolves the href against the URL it was read under, compares the origins of the result and of
 * the home address, and joins the home's origin text to the result's path and query. SplitUri does
 * the parsing for the other steps; its parts are views into the caller's text, which must outlive
 * them. No function keeps state between calls.
 */
#include "directory/sync/HrefResolver.h"
#include "directory/exchange/TextValues.h"
#include "directory/sync/AddressBook.h"

namespace carddav {

UriParts SplitUri(std::string_view s) {
    UriParts parts;
    // A colon ends a scheme only when it comes before any slash, question mark or hash and is not
    // the first character: "b:c" has the scheme "b", while "a/b:c" is all path.
    if (const std::size_t colon = s.find_first_of(":/?#"); colon != std::string_view::npos && colon > 0 &&
                                                            s[colon] == ':') {
        parts.scheme = s.substr(0, colon);
        parts.hasScheme = true;
        s.remove_prefix(colon + 1);
    }
    if (s.starts_with("//")) {
        // The search starts behind the two slashes, so "//h:8443/a" gives the authority "h:8443"
        // and leaves "/a" as the path.
        const std::size_t end = s.find_first_of("/?#", 2);
        parts.authority = s.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
        parts.hasAuthority = true;
        s.remove_prefix(2 + parts.authority.size());
    }
    // The fragment is cut off before the query is looked for, because a question mark behind the
    // hash belongs to the fragment: "a#b?c" has no query.
    const std::size_t hash = s.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = s.substr(hash + 1);
        parts.hasFragment = true;
        s = s.substr(0, hash);
    }
    const std::size_t question = s.find('?');
    if (question != std::string_view::npos) {
        parts.query = s.substr(question + 1);
        parts.hasQuery = true;
        s = s.substr(0, question);
    }
    parts.path = s;
    return parts;
}

std::string RemoveDotSegments(std::string_view in) {
    std::string out;
    // Takes the last segment off with its slash, "/a/b" to "/a". With no slash left the output
    // becomes empty, so surplus ".." segments stop at the root.
    const auto dropLastSegment = [&out] {
        const std::size_t slash = out.rfind('/');
        out.resize(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            out += '/';
            break;
        } else if (in.starts_with("/../")) {
            // Leaves the slash that begins the next segment. For "/a/b/../c" the output is "/a/b"
            // when "/../c" remains; it drops to "/a", then "/c" is added.
            in.remove_prefix(3);
            dropLastSegment();
        } else if (in == "/..") {
            dropLastSegment();
            out += '/';
            break;
        } else if (in == "." || in == "..") {
            break;
        } else {
            // Searching from the second character moves a segment together with its leading slash.
            // At least one character is taken each time, so the loop ends.
            const std::size_t end = in.find('/', 1);
            const std::size_t length = end == std::string_view::npos ? in.size() : end;
            out += in.substr(0, length);
            in.remove_prefix(length);
        }
    }
    return out;
}

std::string ResolveReference(std::string_view base, std::string_view reference) {
    const UriParts b = SplitUri(base);
    const UriParts r = SplitUri(reference);
    // Starts from the base's scheme and authority and the reference's query; the branches below
    // replace only what differs.
    std::string_view scheme = b.scheme, authority = b.authority, query = r.query;
    bool hasAuthority = b.hasAuthority, hasQuery = r.hasQuery;
    std::string path;
    if (r.hasScheme) {
        scheme = r.scheme;
        authority = r.authority;
        hasAuthority = r.hasAuthority;
        path = RemoveDotSegments(r.path);
    } else if (r.hasAuthority) {
        authority = r.authority;
        path = RemoveDotSegments(r.path);
    } else if (r.path.empty()) {
        path = RemoveDotSegments(b.path); // as the other branches do, so that a URL resolves to itself
        if (!r.hasQuery) {
            query = b.query;
            hasQuery = b.hasQuery;
        }
    } else if (r.path.starts_with('/')) {
        path = RemoveDotSegments(r.path);
    } else if (b.hasAuthority && b.path.empty()) {
        path = RemoveDotSegments(std::string(1, '/').append(r.path));
    } else {
        // Keeps the base path up to and including its last slash: "c" against "/a/b" becomes
        // "/a/c".
        const std::size_t slash = b.path.rfind('/');
        const std::string_view directory = slash == std::string_view::npos ? "" : b.path.substr(0, slash + 1);
        path = RemoveDotSegments(std::string(directory).append(r.path));
    }
    std::string out = exchange::Lower(scheme).append(":");
    if (hasAuthority)
        out.append("//").append(authority);
    out += path;
    if (hasQuery)
        out.append("?").append(query);
    return out;
}

std::optional<Origin> OriginOf(std::string_view url) {
    const UriParts parts = SplitUri(url);
    Origin origin{exchange::Lower(parts.scheme), {}, 0};
    if (origin.scheme == "http")
        origin.port = 80;
    else if (origin.scheme == "https")
        origin.port = 443;
    else
        return std::nullopt;
    std::string_view authority = parts.authority;
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for behind the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        port = authority.substr(close + 1);
        authority = authority.substr(0, close + 1);
        if (!port.empty() && !port.starts_with(':'))
            return std::nullopt;
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        port = authority.substr(colon);
        authority = authority.substr(0, colon);
    }
    if (authority.empty())
        return std::nullopt;
    origin.host = exchange::Lower(authority);
    if (port.size() > 1) { // ":" alone is the default port too
        long number = 0;
        for (const char c : port.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + (c - '0');
            // Checked after each digit, so the number stays small however many digits follow.
            if (number > 65535)
                return std::nullopt;
        }
        origin.port = static_cast<int>(number);
    }
    return origin;
}

std::string OriginText(std::string_view url) {
    const UriParts parts = SplitUri(url);
    return std::string(parts.scheme).append("://").append(parts.authority);
}

std::string PathOf(std::string_view url) {
    const UriParts parts = SplitUri(url);
    std::string out = parts.path.empty() ? "/" : std::string(parts.path);
    if (parts.hasQuery)
        out.append("?").append(parts.query);
    return out;
}

std::string HrefUrl(std::string_view home, std::string_view base, std::string_view href) {
    const std::string url = ResolveReference(base, href);
    // A home without a valid origin refuses every href, and so does a resolved URL without one,
    // since an empty optional never equals a filled one.
    const std::optional<Origin> allowed = OriginOf(home);
    if (!allowed || OriginOf(url) != allowed)
        throw SyncError("The server named '" + std::string(href) + "', which is on another server than " +
                        OriginText(home) + "; nothing was sent there, and the synchronization stopped.");
    return OriginText(home) + PathOf(url);
}

} // namespace carddav
