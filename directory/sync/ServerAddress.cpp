/*
 * Classifies a URL from its text alone, with no name lookup. The scheme is settled first, then the
 * host is cut out without port or brackets, and only plain http goes on to the loopback test. An
 * https URL still needs a host to count as Secure.
 */
#include "directory/sync/ServerAddress.h"
#include "directory/exchange/TextValues.h"

namespace carddav {

AddressSafety SafetyOf(const std::string& url) {
    const std::string lower = exchange::Lower(url);
    std::size_t hostStart;
    bool secure;
    if (lower.starts_with("https://")) {
        hostStart = 8;
        secure = true;
    } else if (lower.starts_with("http://")) {
        hostStart = 7;
        secure = false;
    } else {
        return AddressSafety::Invalid;
    }
    const std::size_t hostEnd = lower.find_first_of("/?#", hostStart);
    std::string host = lower.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.find('@') != std::string::npos)
        return AddressSafety::Invalid; // a user name belongs in its own box, never in the address
    if (host.starts_with("[")) {
        const std::size_t close = host.find(']');
        if (close == std::string::npos)
            return AddressSafety::Invalid;
        // "[::1]:8080" becomes "::1"; the brackets keep the address's own colons from being taken
        // for a port.
        host = host.substr(1, close - 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    if (host.empty())
        return AddressSafety::Invalid;
    if (secure)
        return AddressSafety::Secure;
    if (host == "localhost" || host == "::1")
        return AddressSafety::Loopback;
    // 127.0.0.0/8, written as four decimal numbers.
    int parts = 0, value = -1;
    // A value of -1 means no digit yet, so "127..0.1" fails at its second dot. "127.example.com"
    // fails at its first letter.
    bool dotted = host.starts_with("127.");
    for (char c : host) {
        if (c == '.') {
            dotted = dotted && value >= 0 && value <= 255;
            ++parts;
            value = -1;
        } else if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            dotted = dotted && value <= 255;
        } else {
            dotted = false;
        }
    }
    if (dotted && parts == 3 && value >= 0)
        return AddressSafety::Loopback;
    return AddressSafety::PlainRemote;
}

} // namespace carddav
