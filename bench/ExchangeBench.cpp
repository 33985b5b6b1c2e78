// vCard and CSV export and import of generated contacts: bench_exchange --data DIR [benchmark flags], DIR
// holding contacts-<count>.dat from bench_exchange --generate <count> DIR, which also writes the exports
// contacts-<count>.vcf and .csv for a peer to read. bench/exchange-peers does all of it and times
// python3-vobject on the same work beside these figures.
#include "ContactGen.h"
#include "DataOption.h"
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/store/VNTRData.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace exchange;

std::string g_data;

std::string DataPath(std::int64_t count, const char* ext) {
    return g_data + "/contacts-" + std::to_string(count) + ext;
}

void Export(benchmark::State& state, ExchangeFormat format, const char* ext) {
    TVNTRData data(DataPath(state.range(0), ".dat"));
    const std::string out = DataPath(state.range(0), ext) + ".out";
    for (auto _ : state)
        ExportContacts(data.DataSet(), out, format);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
}

// Reading alone: the file's contacts, as a peer's parser gives them.
void Read(benchmark::State& state, const char* ext) {
    const std::string path = DataPath(state.range(0), ext);
    for (auto _ : state) {
        ContactFileReader reader(path);
        std::size_t n = 0;
        while (reader.Next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// The whole import: read, check every contact for a duplicate, write them into the table. Into an empty table
// every contact is new; into the table they came from every one repeats a record and is updated.
void Import(benchmark::State& state, const char* ext, bool intoTheirOwnTable) {
    const std::string path = DataPath(state.range(0), ext);
    const std::string table = g_data + "/import.dat";
    std::size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(table);
        if (intoTheirOwnTable)
            std::filesystem::copy_file(DataPath(state.range(0), ".dat"), table);
        {
            TVNTRData data(table);
            state.ResumeTiming();
            ContactImport import(data.DataSet());
            ContactFileReader reader(path);
            while (std::optional<Contact> c = reader.Next())
                if (import.Offer(std::move(*c)))
                    import.Answer(DuplicateAnswer::Update);
            const ImportCounts counts = import.Apply();
            changed = counts.added + counts.updated;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["contacts"] = static_cast<double>(changed);
}

void RegisterAll() {
    for (std::int64_t n : {100000}) {
        benchmark::RegisterBenchmark("ExportVCard", Export, ExchangeFormat::VCard, ".vcf")->Arg(n);
        benchmark::RegisterBenchmark("ExportCsv", Export, ExchangeFormat::Csv, ".csv")->Arg(n);
        benchmark::RegisterBenchmark("ReadVCard", Read, ".vcf")->Arg(n);
        benchmark::RegisterBenchmark("ReadCsv", Read, ".csv")->Arg(n);
        benchmark::RegisterBenchmark("ImportVCard", Import, ".vcf", false)->Arg(n);
        benchmark::RegisterBenchmark("ImportCsv", Import, ".csv", false)->Arg(n);
        benchmark::RegisterBenchmark("ImportVCardAllRepeated", Import, ".vcf", true)->Arg(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
            const std::string dir = argv[3];
            const std::string base = dir + "/contacts-" + argv[2];
            GenerateContacts(std::stoul(argv[2]), base + ".dat", base + ".gen.csv");
            TVNTRData data(base + ".dat");
            ExportContacts(data.DataSet(), base + ".vcf", ExchangeFormat::VCard);
            ExportContacts(data.DataSet(), base + ".csv", ExchangeFormat::Csv);
            return 0;
        }
        if (argc >= 3 && std::strcmp(argv[1], "--data") == 0) {
            RunOverData(argc, argv, g_data, RegisterAll);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_exchange --generate COUNT DIR | --data DIR [flags]\n");
    return 2;
}
