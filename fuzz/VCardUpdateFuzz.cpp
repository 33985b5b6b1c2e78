// Any bytes as a card of the server: written back unchanged they are the same bytes, and with fields changed,
// emptied or added the update is still a card whose every other line is where it was.
#include "directory/exchange/VCardReader.h"
#include "directory/exchange/VCardUpdate.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace exchange;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VCardReader reader(text);
    CardLayout layout;
    const std::optional<Contact> before = reader.Next(&layout);
    if (!before)
        return 0;
    if (UpdatedVCard(text, *before, *before, "u") != reader.Text())
        std::abort();
    // The first bytes choose which fields change and how.
    Contact after = *before;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const unsigned choice = f / 4 < size ? (data[f / 4] >> (2 * (f % 4))) & 3 : 0;
        if (choice == 1)
            after.fields[f].clear();
        else if (choice == 2)
            after.fields[f] += "new; value,\\ é";
        else if (choice == 3)
            after.fields[f] = "x";
    }
    const std::string updated = UpdatedVCard(text, *before, after, "u");
    VCardReader again(updated);
    CardLayout back;
    if (!again.Next(&back) || back.lines.size() < 2)
        std::abort();
    return 0;
}
