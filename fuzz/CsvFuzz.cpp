// Any bytes as a CSV file: the reader reaches the end, every value it gives is UTF-8, and every contact it
// gives comes back the same through the writer and the reader again.
#include "directory/exchange/Csv.h"
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace exchange;
    CsvReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& title : reader.Header())
        if (!platform::IsValidUtf8(title))
            std::abort();
    std::vector<Contact> contacts;
    while (std::optional<Contact> c = reader.NextContact(GuessMapping(reader.Header()))) {
        for (const std::string& value : c->fields)
            if (!platform::IsValidUtf8(value))
                std::abort();
        contacts.push_back(std::move(*c));
    }
    if (reader.Position() != reader.Size())
        std::abort();
    std::string written;
    AppendCsvHeader(written);
    for (const Contact& c : contacts)
        AppendCsvRow(written, c);
    CsvReader again(written);
    const ColumnMapping mapping = GuessMapping(again.Header());
    for (const Contact& c : contacts) {
        std::optional<Contact> back = again.NextContact(mapping);
        if (!back || *back != c)
            std::abort();
    }
    if (again.NextContact(mapping) || again.Report().refusedCount || !again.Report().ignored.empty())
        std::abort();
    return 0;
}
