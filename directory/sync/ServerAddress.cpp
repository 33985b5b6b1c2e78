#include "directory/sync/ServerAddress.h"
#include "directory/sync/HrefResolver.h"

namespace carddav {

AddressSafety SafetyOf(const std::string& url) {
    // The same reading of the address as the one that keeps every request on it; a user name in it is refused
    // there too, as it belongs in its own box.
    const std::optional<Origin> origin = OriginOf(url);
    if (!origin)
        return AddressSafety::Invalid;
    const std::string& host = origin->host;
    if (origin->scheme == "https")
        return AddressSafety::Secure;
    if (host == "localhost" || host == "[::1]")
        return AddressSafety::Loopback;
    // 127.0.0.0/8, written as four decimal numbers.
    int parts = 0, value = -1;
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
