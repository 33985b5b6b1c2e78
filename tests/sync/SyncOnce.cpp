// sync_once.exe <book URL> <folder>: one sync of <folder>\Data.dat with the address book, as File > Synchronize
// runs it, for the tests that kill a sync half-way. Each step the sync reports is written on a line of its own
// as it happens ("<stage> <done> <total>", stage 0 listing, 1 fetching, 2 sending), then "done" at the end.
// A question about a conflict ends the program with 3, after "asked" and the contact's mail.
#include "contact/Contact.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/Synchronize.h"
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sync_once.exe <book URL> <folder>\n");
        return 2;
    }
    try {
        TVNTRData data(std::string(argv[2]) + "\\Data.dat");
        carddav::HttpClient http("user", "any");
        carddav::CardDavBook book(http, argv[1]);
        carddav::Synchronize(
            data, book,
            [](const exchange::Contact& local, const exchange::Contact&) -> bool {
                std::printf("asked %s\n", local[exchange::ContactField::Mail].c_str());
                std::fflush(stdout);
                std::exit(3);
            },
            [](const carddav::SyncStep& step) {
                std::printf("%d %zu %zu\n", static_cast<int>(step.stage), step.done, step.total);
                std::fflush(stdout);
                return true;
            });
        std::printf("done\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
