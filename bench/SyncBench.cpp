// The directory's sync against a CardDAV server, timed in process under Wine (bench/sync-peers runs it beside a
// plain client doing the same requests, against the same radicale).
//
//   bench_sync.exe make <folder> <count>      writes <count> generated contacts as <folder>\Data.dat
//   bench_sync.exe edit <folder> <count>      changes the phone of <count> contacts spread over the table, saved
//   bench_sync.exe session <book URL> <folder> <count>
//                                             the running directory: one sync (untimed), then "ready" on a line
//                                             of its own; after a line on standard input, the edit of <count>
//                                             contacts in the loaded table, saved, and one sync timed, with the
//                                             session the first one left, as File > Synchronize twice in one run
//   bench_sync.exe sync <book URL> <folder> [<timeout ms>] [<card folder>]
//                                             one sync of <folder>\Data.dat with the address book, as File >
//                                             Synchronize does it, with the program's own client settings (its
//                                             timeout unless one is given, 0 for its own); with a card folder,
//                                             the cards' texts are read from the files the server's store was
//                                             written from (<card folder>\<name of the href>) instead of asked
//                                             for, so that a first sync of an address book whose server reads
//                                             cards slowly takes minutes, not hours
//   bench_sync.exe window <book URL>        one sync of the Data.dat beside the program in the main window, as
//                                             the user's File > Synchronize runs it (the account saved in the
//                                             registry first), timed from the command to its summary
//
// sync prints one line of JSON: the time of the sync (from the first request to Data.sync written, Data.dat
// saved), the part of it spent waiting for the server, the time the table took to load before it (as the
// program had it loaded already), what a save of the whole table takes (the sync saves Data.dat when something
// came in), the counts, with the contacts and cards the plan compared, and the process's private memory (its
// commit charge) after the sync (with a session, what it keeps for the next one included). window prints one
// line of JSON too: the time, the summary the window showed and the contacts in the table after it.
#include "WineBench.h"
#include "directory/sync/SyncAccount.h"
#include "winui/BackgroundWork.h"
#include "directory/exchange/ContactTable.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/Synchronize.h"
#include "platform/WholeFile.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <windows.h>
#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Usage() {
    std::fprintf(stderr, "usage: bench_sync.exe make <folder> <count> | edit <folder> <count> | "
                         "session <book URL> <folder> <count> | sync <book URL> <folder> [<timeout ms>] "
                         "[<card folder>] | window <book URL>\n");
    return 2;
}

// The address book on the server, timed: what the sync spends waiting for it (and reading its answers).
class TimedBook : public carddav::AddressBook {
public:
    TimedBook(carddav::AddressBook& book, std::string cardFolder)
        : book_(book), cardFolder_(std::move(cardFolder)) {}

    double ServerMs() const { return serverMs_; }

    const std::string& Url() const override { return book_.Url(); }
    const std::string& Path() const override { return book_.Path(); }
    carddav::ServerListing List(std::string& syncToken) override {
        const Waiting waiting(serverMs_);
        return book_.List(syncToken);
    }
    bool Changes(std::string& syncToken, carddav::ServerChanges& changes) override {
        const Waiting waiting(serverMs_);
        return book_.Changes(syncToken, changes);
    }
    std::vector<std::pair<std::string, std::string>> Fetch(const std::vector<std::string>& hrefs) override {
        if (cardFolder_.empty()) {
            const Waiting waiting(serverMs_);
            return book_.Fetch(hrefs);
        }
        std::vector<std::pair<std::string, std::string>> cards;
        for (const std::string& href : hrefs) {
            const platform::FileBytes bytes =
                platform::ReadWholeFile(cardFolder_ + "\\" + href.substr(href.rfind('/') + 1));
            cards.emplace_back(href, std::string(bytes.data.get(), bytes.size));
        }
        return cards;
    }
    carddav::StoredCard Put(const std::string& href, const std::string& vcard,
                            const std::string& ifMatch) override {
        const Waiting waiting(serverMs_);
        return book_.Put(href, vcard, ifMatch);
    }
    void Delete(const std::string& href, const std::string& etag) override {
        const Waiting waiting(serverMs_);
        book_.Delete(href, etag);
    }

private:
    // Adds the time of one call to the total.
    class Waiting {
    public:
        explicit Waiting(double& totalMs) : totalMs_(totalMs) {}
        ~Waiting() { totalMs_ += MsSince(start_); }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        double& totalMs_;
        const Clock::time_point start_ = Clock::now();
    };

    carddav::AddressBook& book_;
    std::string cardFolder_;
    double serverMs_ = 0;
};

int Make(const std::string& folder, std::size_t count) {
    const std::string csv = folder + "\\contacts.csv";
    GenerateContacts(count, folder + "\\Data.dat", csv);
    DeleteFileA(csv.c_str());
    return 0;
}

void EditContacts(TVNTRData& data, std::size_t count) {
    dataset::DataSet& table = data.DataSet();
    const exchange::TableFields fields(table);
    exchange::StoredOrder all(table);
    const std::size_t rows = static_cast<std::size_t>(table.RecordCount());
    for (std::size_t i = 0; i < count && i < rows; ++i) {
        table.MoveTo(static_cast<int>(i * rows / count));
        exchange::Contact contact = exchange::ContactOfRow(table, fields, static_cast<int>(i * rows / count));
        // A value no earlier edit gave: the time in it.
        contact[exchange::ContactField::Phone] =
            "+1 555 " + std::to_string(std::time(nullptr)) + "-" + std::to_string(i);
        table.Edit();
        exchange::ReplaceContact(table, fields, contact);
        table.Post();
    }
    data.Save();
}

int Edit(const std::string& folder, std::size_t count) {
    TVNTRData data(folder + "\\Data.dat");
    EditContacts(data, count);
    return 0;
}

// One sync timed, printed as a line of JSON.
void TimedSync(TVNTRData& data, carddav::AddressBook& server, const std::string& cardFolder, double loadMs,
               carddav::SyncSession* session) {
    TimedBook book(server, cardFolder);
    std::size_t conflicts = 0;
    const Clock::time_point start = Clock::now();
    const carddav::SyncCounts counts = carddav::Synchronize(
        data, book,
        [&](const auto&, const auto&) {
            ++conflicts;
            return true;
        },
        {}, session);
    const double ms = MsSince(start);
    // What a save of the whole table costs, which the sync pays when something came in: the same writer, to a
    // file beside it.
    const std::string probe = data.FileName() + ".save-probe";
    const Clock::time_point saveStart = Clock::now();
    data.DataSet().SaveToFile(probe);
    const double saveMs = MsSince(saveStart);
    DeleteFileA(probe.c_str());
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("{\"sync_ms\": %.1f, \"server_ms\": %.1f, \"load_ms\": %.1f, \"save_ms\": %.1f, "
                "\"contacts\": %d, \"uploaded\": %zu, \"downloaded\": %zu, \"deleted_here\": %zu, "
                "\"deleted_there\": %zu, \"conflicts\": %zu, \"compared\": %zu, \"private_mb\": %.1f}\n",
                ms, book.ServerMs(), loadMs, saveMs, data.DataSet().RecordCount(), counts.uploaded,
                counts.downloaded, counts.deletedHere, counts.deletedThere, conflicts, counts.compared,
                static_cast<double>(memory.PagefileUsage) / (1024 * 1024));
    std::fflush(stdout);
}

carddav::HttpClient Client(int timeoutMs) {
    return timeoutMs > 0 ? carddav::HttpClient("bench", "any", timeoutMs) : carddav::HttpClient("bench", "any");
}

int Sync(const std::string& url, const std::string& folder, int timeoutMs, const std::string& cardFolder) {
    const Clock::time_point loadStart = Clock::now();
    TVNTRData data(folder + "\\Data.dat");
    const double loadMs = MsSince(loadStart);
    carddav::HttpClient http = Client(timeoutMs);
    carddav::CardDavBook server(http, url);
    TimedSync(data, server, cardFolder, loadMs, nullptr);
    return 0;
}

int Session(const std::string& url, const std::string& folder, std::size_t count) {
    const Clock::time_point loadStart = Clock::now();
    TVNTRData data(folder + "\\Data.dat");
    const double loadMs = MsSince(loadStart);
    carddav::HttpClient http = Client(0);
    carddav::CardDavBook server(http, url);
    carddav::SyncSession session;
    carddav::Synchronize(data, server, [](const auto&, const auto&) { return true; }, {}, &session);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    EditContacts(data, count);
    TimedSync(data, server, {}, loadMs, &session);
    return 0;
}

// Remembers the summary the window shows at the end of the sync.
class SummarySeam : public QuietSeam {
public:
    std::string summary;
    void ShowMessage(HWND, const std::string& text, const std::string&) override { summary = text; }
};

std::string JsonText(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    return out;
}

int Window(const std::string& url) {
    SummarySeam seam;
    winui::installSeam(&seam);
    winui::app().Initialize();
    carddav::SaveSyncAccount({url, "bench", "any"});
    TForm1 form;
    winui::app().SetMainForm(&form);
    form.Show();
    winui::app().ProcessMessages();
    const Clock::time_point start = Clock::now();
    form.SynchronizeClick();
    while (winui::RunningWork()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        winui::app().ProcessMessages();
    }
    const double ms = MsSince(start);
    std::printf("{\"window_ms\": %.1f, \"contacts\": %d, \"summary\": \"%s\"}\n", ms,
                ContactData->DataSet().RecordCount(), JsonText(seam.summary).c_str());
    std::fflush(stdout);
    winui::app().SetMainForm(nullptr);
    winui::installSeam(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (!((argc == 3 && command == "window") || argc == 4 || (argc == 5 && command == "session") ||
          (argc >= 5 && argc <= 6 && command == "sync")))
        return Usage();
    const std::string what = argv[1];
    try {
        if (what == "make")
            return Make(argv[2], std::strtoul(argv[3], nullptr, 10));
        if (what == "edit")
            return Edit(argv[2], std::strtoul(argv[3], nullptr, 10));
        if (what == "session")
            return Session(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
        if (what == "window")
            return Window(argv[2]);
        if (what == "sync")
            return Sync(argv[2], argv[3], argc >= 5 ? std::atoi(argv[4]) : 0, argc == 6 ? argv[5] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sync: %s\n", e.what());
        return 1;
    }
    return Usage();
}
