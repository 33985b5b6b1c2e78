// Hrefs of a server, and addresses of a user, from anywhere. The input is "<address>\n<href>" (no line break:
// the href alone, at a fixed address). An href taken becomes a URL on the address's origin that resolves to
// itself; one refused raises SyncError; nothing else happens.
#include "directory/sync/AddressBook.h"
#include "directory/sync/HrefResolver.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view home =
        newline == std::string_view::npos ? "https://dav.example:8443/user/book/" : input.substr(0, newline);
    const std::string_view href = newline == std::string_view::npos ? input : input.substr(newline + 1);
    carddav::ResolveReference(home, href);
    try {
        const std::string url = carddav::HrefUrl(home, home, href);
        if (carddav::OriginOf(url) != carddav::OriginOf(home) || carddav::HrefUrl(home, home, url) != url)
            std::abort();
    } catch (const carddav::SyncError&) {
    }
    return 0;
}
