// The quick search on generated contacts, keystroke by keystroke as a user types:
//   bench_quick_search FILE WORDS...
// FILE is a table file from bench_dataset --generate; each WORDS argument is one search text as it stands
// after a keystroke ("j", "jo", "joh", "john lo"). Prints one line per text: its time in ms and its row count.
// First it prints the time the program spends ahead of the first search, in idle slices, folding every
// record's texts. bench/run-quick-search sets sqlite3's LIKE beside it on the same data.
#include "directory/store/VNTRData.h"
#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_quick_search FILE TEXT...\n");
        return 2;
    }
    try {
        TVNTRData data(argv[1]);
        dataset::DataSet& ds = data.DataSet();
        const auto prepared = std::chrono::steady_clock::now();
        while (ds.PrepareQuickSearch(20000)) {
        }
        std::printf("(prepare)\t%.2f\t%d\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepared).count(),
                    ds.RecordCount());
        for (int i = 2; i < argc; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ds.SetQuickSearch(argv[i]);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s\t%.2f\t%d\n", argv[i], ms, ds.RecordCount());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
