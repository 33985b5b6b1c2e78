// The contact table on generated data: bench_dataset --data DIR [benchmark flags], DIR holding
// contacts-<count>.dat from bench_dataset --generate <count> DIR. bench/run-peers does all of it and sets the
// same work done by the sqlite3 shell beside the figures.
#include "ContactGen.h"
#include "directory/store/VNTRData.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

std::string g_data;

std::string TablePath(std::int64_t count) {
    return g_data + "/contacts-" + std::to_string(count) + ".dat";
}

// A copy to work on, so that saves leave the generated file as it is.
std::string WorkCopy(std::int64_t count) {
    const std::string copy = TablePath(count) + ".work";
    std::filesystem::copy_file(TablePath(count), copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

void AddOne(TVNTRData& data, std::int64_t n) {
    dataset::DataSet& ds = data.DataSet();
    ds.Insert();
    ds.FieldByName("LastName").SetText("Newman" + std::to_string(n));
    ds.FieldByName("FirstName").SetText("Alice");
    ds.FieldByName("City").SetText("Paris");
    ds.Post();
}

void Open(benchmark::State& state) {
    const std::string path = TablePath(state.range(0));
    for (auto _ : state) {
        TVNTRData data(path);
        benchmark::DoNotOptimize(data.DataSet().RecordCount());
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void Save(benchmark::State& state) {
    TVNTRData data(WorkCopy(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AddOne(data, n++);
        state.ResumeTiming();
        data.Save();
    }
}

// The first switch to a column sorts it; it is kept in order from then on.
void SortSwitchFirst(benchmark::State& state) {
    const std::string path = TablePath(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<TVNTRData>(path);
        state.ResumeTiming();
        data->ToggleSort("City");
        data->ToggleSort("LastName");
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

void SortSwitch(benchmark::State& state) {
    TVNTRData data(TablePath(state.range(0)));
    data.ToggleSort("City");
    data.ToggleSort("LastName");
    for (auto _ : state) {
        data.ToggleSort("City");
        data.ToggleSort("LastName");
    }
}

void Filter(benchmark::State& state) {
    TVNTRData data(TablePath(state.range(0)));
    dataset::DataSet& ds = data.DataSet();
    int shown = 0;
    for (auto _ : state) {
        ds.SetFilter("(LastName='Jo*' AND FirstName='A*')");
        ds.SetFiltered(true);
        shown = ds.RecordCount();
        ds.SetFiltered(false);
    }
    state.counters["shown"] = shown;
}

// Into a table ordered by LastName that has also been shown by City, as the peer keeps two indexes. The new
// record takes the names of a record picked at random, so it lands anywhere in both orders.
void InsertPost(benchmark::State& state) {
    TVNTRData data(TablePath(state.range(0)));
    data.ToggleSort("City");
    data.ToggleSort("LastName");
    dataset::DataSet& ds = data.DataSet();
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        const int row = static_cast<int>(random() % static_cast<unsigned>(ds.RecordCount()));
        const std::string last = ds.RowText(row, 0), city = ds.RowText(row, 11);
        state.ResumeTiming();
        ds.Insert();
        ds.FieldByName("LastName").SetText(last);
        ds.FieldByName("FirstName").SetText("Alice");
        ds.FieldByName("City").SetText(city);
        ds.Post();
    }
}

// A record anywhere in the same table deleted: the cursor is moved there untimed.
void Delete(benchmark::State& state) {
    TVNTRData data(TablePath(state.range(0)));
    data.ToggleSort("City");
    data.ToggleSort("LastName");
    dataset::DataSet& ds = data.DataSet();
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        ds.MoveTo(static_cast<int>(random() % static_cast<unsigned>(ds.RecordCount())));
        state.ResumeTiming();
        ds.Delete();
    }
}

// Every contacts-<count>.dat of the data folder, smallest first.
void RegisterAll() {
    std::vector<std::int64_t> counts;
    for (const auto& entry : std::filesystem::directory_iterator(g_data)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("contacts-") && name.ends_with(".dat"))
            counts.push_back(std::stoll(name.substr(9)));
    }
    std::sort(counts.begin(), counts.end());
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
        benchmark::TimeUnit unit;
        int iterations; // 0: as many as the library wants
    } all[] = {
        {"Open", Open, benchmark::kMillisecond, 0},
        {"Save", Save, benchmark::kMillisecond, 5},
        {"SortSwitchFirst", SortSwitchFirst, benchmark::kMillisecond, 3},
        {"SortSwitch", SortSwitch, benchmark::kMicrosecond, 0},
        {"Filter", Filter, benchmark::kMillisecond, 0},
        {"InsertPost", InsertPost, benchmark::kMicrosecond, 0},
        {"Delete", Delete, benchmark::kMicrosecond, 0},
    };
    for (const auto& b : all)
        for (std::int64_t count : counts) {
            auto* registered = benchmark::RegisterBenchmark(b.name, b.run)->Arg(count)->Unit(b.unit);
            if (b.iterations)
                registered->Iterations(b.iterations);
        }
}

// The whole session in one process, whose peak memory bench/run-peers reads: open, a switch and back, a
// filter, a post, a save.
int PeakMemory(const std::string& path) {
    const std::string copy = path + ".rss";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    {
        TVNTRData data(copy);
        data.ToggleSort("City");
        data.ToggleSort("LastName");
        data.DataSet().SetFilter("(LastName='Jo*' AND FirstName='A*')");
        data.DataSet().SetFiltered(true);
        data.DataSet().SetFiltered(false);
        AddOne(data, 0);
        data.Save();
    }
    std::filesystem::remove(copy);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
            const std::string dir = argv[3];
            const auto count = std::stoul(argv[2]);
            GenerateContacts(count, dir + "/contacts-" + argv[2] + ".dat",
                             dir + "/contacts-" + argv[2] + ".csv");
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
            return PeakMemory(argv[2]);
        if (argc >= 3 && std::strcmp(argv[1], "--data") == 0) {
            g_data = argv[2];
            argv[2] = argv[0];
            argc -= 2;
            argv += 2;
            benchmark::Initialize(&argc, argv);
            RegisterAll();
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: bench_dataset --generate COUNT DIR | --peak-memory FILE | --data DIR [flags]\n");
    return 2;
}
