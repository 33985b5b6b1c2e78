// Any bytes as a vCard file: the reader reaches the end, every value it gives is UTF-8, and every contact it
// gives comes back the same through the writer and the reader again.
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "directory/exchange/VCardReader.h"
#include "contact/VCardWriter.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace exchange;
    VCardReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Contact> contacts;
    while (std::optional<Contact> c = reader.Next()) {
        for (const std::string& value : c->fields)
            if (!platform::IsValidUtf8(value))
                std::abort();
        if ((*c)[ContactField::MeetingDate] != NormalDate((*c)[ContactField::MeetingDate]))
            std::abort();
        contacts.push_back(std::move(*c));
    }
    if (reader.Position() != reader.Size() || reader.Report().contacts != contacts.size())
        std::abort();
    std::string written;
    for (const Contact& c : contacts)
        AppendVCard(written, c);
    VCardReader again(written);
    for (const Contact& c : contacts) {
        std::optional<Contact> back = again.Next();
        if (!back || *back != c)
            std::abort();
    }
    if (again.Next() || again.Report().refusedCount || !again.Report().ignored.empty())
        std::abort();
    return 0;
}
