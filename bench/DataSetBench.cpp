// The contact table on generated data: bench_dataset --data DIR [benchmark flags], DIR holding
// contacts-<count>.dat from bench_dataset --generate <count> DIR. bench/run-peers does all of it and sets the
// same work done by the sqlite3 shell beside the figures.
#include "ContactGen.h"
#include "DataOption.h"
#include "directory/store/VNTRData.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

namespace {

std::string g_data;
// The indexed fields of the contact table: all but ExeName.
const std::vector<std::string> g_fields = [] {
    std::vector<std::string> names = TVNTRData("").FieldNames();
    names.pop_back();
    return names;
}();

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

// The sort of one column the first time it is shown, on the table as loaded (no order yet): the index is
// added untimed, making it current sorts the records.
void FirstSort(benchmark::State& state) {
    const std::string path = TablePath(state.range(0));
    const std::string field = g_fields[static_cast<std::size_t>(state.range(1))];
    for (auto _ : state) {
        state.PauseTiming();
        auto ds = std::make_unique<dataset::DataSet>();
        ds->LoadFromFile(path);
        ds->AddIndex(field, field, {.caseInsensitive = true});
        state.ResumeTiming();
        ds->SetIndexName(field);
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.SetLabel(field);
}

// The first page the grid shows: every field of the first 50 rows.
void ReadPage(const dataset::DataSet& ds) {
    for (int row = 0; row < std::min(50, ds.RecordCount()); ++row)
        for (int field = 0; field < ds.FieldCount(); ++field)
            benchmark::DoNotOptimize(ds.RowText(row, field));
}

// A switch between two sorted columns and back, with the first page read after each.
void SortSwitch(benchmark::State& state) {
    TVNTRData data(TablePath(state.range(0)));
    data.ToggleSort("City");
    data.ToggleSort("LastName");
    for (auto _ : state) {
        data.ToggleSort("City");
        ReadPage(data.DataSet());
        data.ToggleSort("LastName");
        ReadPage(data.DataSet());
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

// The table ordered by LastName and also shown by City, as the peer keeps two indexes; with range(1) 0 the
// same table back in its stored order, so that no index is current.
std::unique_ptr<TVNTRData> TableForChanges(benchmark::State& state) {
    auto data = std::make_unique<TVNTRData>(TablePath(state.range(0)));
    data->ToggleSort("City");
    data->ToggleSort("LastName");
    if (state.range(1) == 0)
        data->DataSet().SetIndexName("");
    state.SetLabel(state.range(1) ? "LastName current" : "no index current");
    return data;
}

int RandomRow(const dataset::DataSet& ds, std::mt19937& random) {
    return static_cast<int>(random() % static_cast<unsigned>(ds.RecordCount()));
}

// The last name and city of a row picked at random; then the cursor goes to another one, so the change lands
// anywhere.
std::pair<std::string, std::string> NamesOfARowThenMove(dataset::DataSet& ds, std::mt19937& random) {
    const int row = RandomRow(ds, random);
    std::pair<std::string, std::string> names{ds.RowText(row, 0), ds.RowText(row, 11)};
    ds.MoveTo(RandomRow(ds, random));
    return names;
}

// A new record with the names of a record picked at random, so that it lands anywhere in both orders.
void InsertPost(benchmark::State& state) {
    const auto data = TableForChanges(state);
    dataset::DataSet& ds = data->DataSet();
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        const auto [last, city] = NamesOfARowThenMove(ds, random);
        state.ResumeTiming();
        ds.Insert();
        ds.FieldByName("LastName").SetText(last);
        ds.FieldByName("FirstName").SetText("Alice");
        ds.FieldByName("City").SetText(city);
        ds.Post();
    }
}

// A record anywhere given the names of another one anywhere, and posted.
void EditPost(benchmark::State& state) {
    const auto data = TableForChanges(state);
    dataset::DataSet& ds = data->DataSet();
    std::mt19937 random(12);
    for (auto _ : state) {
        state.PauseTiming();
        const auto [last, city] = NamesOfARowThenMove(ds, random);
        state.ResumeTiming();
        ds.Edit();
        ds.FieldByName("LastName").SetText(last);
        ds.FieldByName("City").SetText(city);
        ds.Post();
    }
}

// A record anywhere deleted: the cursor is moved there untimed.
void Delete(benchmark::State& state) {
    const auto data = TableForChanges(state);
    dataset::DataSet& ds = data->DataSet();
    std::mt19937 random(13);
    for (auto _ : state) {
        state.PauseTiming();
        ds.MoveTo(RandomRow(ds, random));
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
    const auto unit = [](benchmark::internal::Benchmark* b, benchmark::TimeUnit u) { b->Unit(u); };
    for (std::int64_t count : counts) {
        unit(benchmark::RegisterBenchmark("Open", Open)->Arg(count), benchmark::kMillisecond);
        unit(benchmark::RegisterBenchmark("Save", Save)->Arg(count)->Iterations(5), benchmark::kMillisecond);
        for (std::size_t f = 0; f < g_fields.size(); ++f)
            unit(benchmark::RegisterBenchmark("FirstSort", FirstSort)
                     ->Args({count, static_cast<std::int64_t>(f)})
                     ->Iterations(3),
                 benchmark::kMillisecond);
        unit(benchmark::RegisterBenchmark("SortSwitch", SortSwitch)->Arg(count), benchmark::kMicrosecond);
        unit(benchmark::RegisterBenchmark("Filter", Filter)->Arg(count), benchmark::kMillisecond);
        for (std::int64_t indexed : {1, 0}) {
            unit(benchmark::RegisterBenchmark("InsertPost", InsertPost)->Args({count, indexed}),
                 benchmark::kMicrosecond);
            unit(benchmark::RegisterBenchmark("EditPost", EditPost)->Args({count, indexed}),
                 benchmark::kMicrosecond);
            // Each delete takes a record away: a tenth of the table at most, so the table stays its size.
            unit(benchmark::RegisterBenchmark("Delete", Delete)->Args({count, indexed})->Iterations(count / 10),
                 benchmark::kMicrosecond);
        }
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
            RunOverData(argc, argv, g_data, RegisterAll);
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
