// The vCard and CSV import of generated contacts as the program runs it, 32-bit under Wine:
//   bench_exchange_wine [COUNT...]   (default 100000)
// Per count: the table is generated and exported to both formats once, then each format's reading alone, its
// whole import into an empty table (read, duplicate check, into the table) and the same import as the main
// window runs it (File > Import: a worker thread reading, the window's thread checking) are timed by turns,
// three rounds, and the median of each is printed with the vCard's ratio to the CSV. bench/run-exchange-wine
// runs it.
#include "WineBench.h"
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/store/VNTRData.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace exchange;
using Clock = std::chrono::steady_clock;

double MillisecondsOf(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::size_t ReadAll(const std::string& path) {
    ContactFileReader reader(path);
    std::size_t n = 0;
    while (reader.Next())
        ++n;
    return n;
}

std::size_t ImportAll(const std::string& path, const std::string& table) {
    std::filesystem::remove(table);
    TVNTRData data(table);
    ContactImport import(data.DataSet());
    ContactFileReader reader(path);
    while (std::optional<Contact> c = reader.Next())
        if (import.Offer(std::move(*c)))
            import.Answer(DuplicateAnswer::Update);
    const ImportCounts counts = import.Apply();
    return counts.added + counts.updated;
}

// Every column as the reader guessed it: the CSV's column question answered as it was asked.
class KeepColumns : public QuietSeam {
public:
    bool ChooseForEach(HWND, const std::string&, const std::string&, const std::vector<std::string>&,
                       const std::vector<std::string>&, std::vector<int>&) override {
        return true;
    }
};

// The main window's import into an empty table, from the command to its end and summary, in milliseconds;
// the window's making and closing are not timed.
double ImportInWindow(const std::string& path, std::size_t& contacts) {
    WriteGeneratedTable(0);
    TForm1 form;
    winui::app().SetMainForm(&form);
    form.Show();
    const double ms = MillisecondsOf([&] {
        form.ImportContactFile(path);
        while (winui::RunningWork()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            winui::app().ProcessMessages();
        }
    });
    contacts = static_cast<std::size_t>(ContactData->DataSet().RecordCount());
    winui::app().SetMainForm(nullptr);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Run(std::size_t count) {
    const std::string base = "exchange-" + std::to_string(count);
    const std::string vcf = base + ".vcf", csv = base + ".csv", table = base + "-import.dat";
    if (!std::filesystem::exists(vcf) || !std::filesystem::exists(csv)) {
        GenerateContacts(count, base + ".dat", base + ".gen.csv");
        TVNTRData data(base + ".dat");
        ExportContacts(data.DataSet(), vcf, ExchangeFormat::VCard);
        ExportContacts(data.DataSet(), csv, ExchangeFormat::Csv);
    }
    std::vector<double> readVcf, readCsv, importVcf, importCsv, windowVcf, windowCsv;
    std::size_t n = 0;
    for (int round = 0; round < 3; ++round) {
        readVcf.push_back(MillisecondsOf([&] { n = ReadAll(vcf); }));
        readCsv.push_back(MillisecondsOf([&] { n = ReadAll(csv); }));
        importVcf.push_back(MillisecondsOf([&] { n = ImportAll(vcf, table); }));
        importCsv.push_back(MillisecondsOf([&] { n = ImportAll(csv, table); }));
        windowVcf.push_back(ImportInWindow(vcf, n));
        windowCsv.push_back(ImportInWindow(csv, n));
    }
    std::filesystem::remove(table);
    const auto line = [&](const char* what, const std::vector<double>& v, const std::vector<double>& c) {
        std::printf("%zu %-8s vCard %8.0f ms (%.0f %.0f %.0f)  CSV %8.0f ms (%.0f %.0f %.0f)  ratio %.2f\n", count,
                    what, Median(v), v[0], v[1], v[2], Median(c), c[0], c[1], c[2], Median(v) / Median(c));
    };
    line("read", readVcf, readCsv);
    line("import", importVcf, importCsv);
    line("window", windowVcf, windowCsv);
    std::printf("%zu contacts in the table after the last import; files %.1f MB (vCard), %.1f MB (CSV)\n", n,
                static_cast<double>(std::filesystem::file_size(vcf)) / 1e6,
                static_cast<double>(std::filesystem::file_size(csv)) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    KeepColumns quiet;
    quiet.answer = 0; // a contact already there: updated, for the whole import
    winui::installSeam(&quiet);
    winui::app().Initialize();
    try {
        std::vector<std::size_t> counts;
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::strtoul(argv[i], nullptr, 10));
        if (counts.empty())
            counts.push_back(100000);
        for (std::size_t count : counts)
            Run(count);
        DeleteFileA(TForm1::TablePath().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
