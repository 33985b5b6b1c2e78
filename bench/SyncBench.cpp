// The directory's sync against a CardDAV server, timed in process under Wine (bench/sync-peers runs it beside a
// plain client doing the same requests, against the same radicale).
//
//   bench_sync.exe make <folder> <count>      writes <count> generated contacts as <folder>\Data.dat
//   bench_sync.exe edit <folder> <count>      changes the phone of <count> contacts spread over the table, saved
//   bench_sync.exe sync <book URL> <folder> [<timeout ms>]
//                                             one sync of <folder>\Data.dat with the address book, as File >
//                                             Synchronize does it, with the program's own client settings (its
//                                             timeout unless one is given)
//
// sync prints one line of JSON: the time of the sync (from the first request to Data.sync written, Data.dat
// saved), the time the table took to load before it (as the program had it loaded already), and the counts.
#include "ContactGen.h"
#include "directory/exchange/ContactTable.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/Synchronize.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Usage() {
    std::fprintf(stderr, "usage: bench_sync.exe make <folder> <count> | edit <folder> <count> | "
                         "sync <book URL> <folder> [<timeout ms>]\n");
    return 2;
}

int Make(const std::string& folder, std::size_t count) {
    const std::string csv = folder + "\\contacts.csv";
    GenerateContacts(count, folder + "\\Data.dat", csv);
    DeleteFileA(csv.c_str());
    return 0;
}

int Edit(const std::string& folder, std::size_t count) {
    TVNTRData data(folder + "\\Data.dat");
    dataset::DataSet& table = data.DataSet();
    const exchange::TableFields fields(table);
    exchange::StoredOrder all(table);
    const std::size_t rows = static_cast<std::size_t>(table.RecordCount());
    for (std::size_t i = 0; i < count && i < rows; ++i) {
        table.MoveTo(static_cast<int>(i * rows / count));
        exchange::Contact contact = exchange::ContactOfRow(table, fields, static_cast<int>(i * rows / count));
        // A value no earlier edit gave: the count of this round in it.
        contact[exchange::ContactField::Phone] = "+1 555 " + std::to_string(count) + "-" + std::to_string(i);
        table.Edit();
        exchange::ReplaceContact(table, fields, contact);
        table.Post();
    }
    data.Save();
    return 0;
}

int Sync(const std::string& url, const std::string& folder, int timeoutMs) {
    const Clock::time_point loadStart = Clock::now();
    TVNTRData data(folder + "\\Data.dat");
    const double loadMs = MsSince(loadStart);
    carddav::HttpClient http = timeoutMs > 0 ? carddav::HttpClient("bench", "any", timeoutMs)
                                             : carddav::HttpClient("bench", "any");
    carddav::CardDavBook book(http, url);
    std::size_t conflicts = 0;
    const Clock::time_point start = Clock::now();
    const carddav::SyncCounts counts = carddav::Synchronize(data, book, [&](const auto&, const auto&) {
        ++conflicts;
        return true;
    });
    const double ms = MsSince(start);
    std::printf("{\"sync_ms\": %.1f, \"load_ms\": %.1f, \"contacts\": %d, \"uploaded\": %zu, \"downloaded\": %zu, "
                "\"deleted_here\": %zu, \"deleted_there\": %zu, \"conflicts\": %zu}\n",
                ms, loadMs, data.DataSet().RecordCount(), counts.uploaded, counts.downloaded, counts.deletedHere,
                counts.deletedThere, conflicts);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[1]) == "sync"))
        return Usage();
    const std::string what = argv[1];
    try {
        if (what == "make")
            return Make(argv[2], std::strtoul(argv[3], nullptr, 10));
        if (what == "edit")
            return Edit(argv[2], std::strtoul(argv[3], nullptr, 10));
        if (what == "sync")
            return Sync(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sync: %s\n", e.what());
        return 1;
    }
    return Usage();
}
