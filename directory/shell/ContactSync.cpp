// File > Synchronize: the two-way sync with the CardDAV address book of the settings, its progress, the choice
// for each contact changed on both sides, and the messages for what went wrong.
#include "directory/exchange/ContactImport.h"
#include "directory/shell/FRm_test.h"
#include "directory/shell/MemoryAdvice.h"
#include "directory/shell/FrmSyncSettings.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/ServerAddress.h"
#include "directory/sync/SyncSummary.h"
#include "directory/sync/Synchronize.h"
#include "winui/BackgroundWork.h"
#include "winui/Seam.h"
#include <memory>

using exchange::Contact;

namespace {

const char* const kSyncCaption = "Synchronize";
const char* const kStopped = "The synchronization was stopped; nothing was changed.";

// The fields the two versions differ in, one a line: "Phone: 111 | 222".
std::string Differences(const Contact& local, const Contact& server) {
    std::string text;
    // Both contacts are walked by the same index, and a side without a value is spelled out, as in
    // "Phone:  (empty)   |   222".
    for (std::size_t i = 0; i < exchange::kFieldCount; ++i)
        if (local.fields[i] != server.fields[i])
            text += "    " + std::string(exchange::kFieldNames[i]) + ":  " +
                    (local.fields[i].empty() ? "(empty)" : local.fields[i]) + "   |   " +
                    (server.fields[i].empty() ? "(empty)" : server.fields[i]) + "\n";
    return text;
}

// What the progress box says in each stage.
std::string StageText(carddav::SyncStage stage, std::size_t total, const std::string& url) {
    switch (stage) {
    case carddav::SyncStage::Listing:
        return "Asking " + url + " what changed...";
    case carddav::SyncStage::Fetching:
        return "Taking " + std::to_string(total) + " cards from the server...";
    case carddav::SyncStage::Sending:
        return "Sending " + std::to_string(total) + " changes to the server...";
    }
    return {};
}

} // namespace

// True only when the dialog was closed with OK; SynchronizeClick uses this to decide whether
// loading the account again is worthwhile.
bool TForm1::SyncSettingsClick() {
    TFrmSyncSettings settings(Handle());
    return settings.ShowModal() == IDOK;
}

// The sync runs on a worker thread; what it does to the table, and the question for a conflict, it does on
// the window's thread (BackgroundWork). Until it ends, every window refuses the commands that touch the
// table.
void TForm1::SynchronizeClick() {
    if (!ContactData || winui::RefusedWhileBusy(Handle()))
        return;
    std::optional<carddav::SyncAccount> account = carddav::LoadSyncAccount();
    if ((!account || account->url.empty()) && !(SyncSettingsClick() && (account = carddav::LoadSyncAccount())))
        return;
    if (carddav::SafetyOf(account->url) == carddav::AddressSafety::Invalid) {
        winui::seam().ShowMessage(Handle(), "The sync settings hold no valid server address.", kSyncCaption);
        return;
    }
    const HWND owner = Handle();
    const std::string looking = "Looking for the address book at " + account->url + "...";
    TVNTRData* data = ContactData; // no reload while the sync runs
    auto outcome = std::make_shared<std::string>();
    const auto sync = [this, owner, data, outcome,
                       account = std::move(*account)](winui::BackgroundWork::Worker& worker) mutable {
        try {
            *outcome = SyncOnWorker(worker, owner, *data, account);
        } catch (const carddav::SyncError&) {
            // After the user's Cancel, a request that failed meanwhile is told as the stop that was asked
            // for.
            if (worker.StopAsked())
                throw carddav::SyncError(kStopped);
            throw;
        }
    };
    work_.Start(owner, "A synchronization", kSyncCaption, looking, progressDelayMs, std::move(sync),
                [owner, outcome](std::exception_ptr raised) {
                    try {
                        if (raised)
                            std::rethrow_exception(raised);
                    } catch (const platform::Exception& e) {
                        *outcome = e.Message();
                    } catch (const std::bad_alloc&) {
                        *outcome = "The synchronization could not be completed: there is not enough memory. " +
                                   kCloseOthers;
                    }
                    winui::seam().ShowMessage(owner, *outcome, kSyncCaption);
                });
}

// On the worker thread: the server is found and asked; the table is reached through the worker's pieces only.
std::string TForm1::SyncOnWorker(winui::BackgroundWork::Worker& worker, HWND owner, TVNTRData& data,
                                 carddav::SyncAccount& account) {
    carddav::HttpClient http(account.user, account.password);
    std::fill(account.password.begin(), account.password.end(), '\0');
    carddav::CardDavBook book(http, carddav::DiscoverAddressBook(http, account.url));
    const auto choose = [&](const Contact& local, const Contact& server) {
        int answer = 2;
        if (!worker.StopAsked())
            worker.OnWindowThread([&] {
                bool unused = false;
                answer = winui::seam().Ask(
                    owner,
                    "This contact was changed here and on the server since the last synchronization:\n    " +
                        exchange::ContactName(local) + "\n\n    (here   |   server)\n" +
                        Differences(local, server) + "\nWhich version should both keep?",
                    kSyncCaption, {"Keep &this one", "Take the &server's", "Stop synchronizing"}, {}, unused);
            });
        if (answer == 2 || worker.StopAsked())
            throw carddav::SyncError(kStopped);
        return answer == 0;
    };
    std::optional<carddav::SyncStage> shown;
    // One bar for the whole sync, rising through its stages.
    const auto step = [&](const carddav::SyncStep& done) {
        if (done.stage != shown) {
            shown = done.stage;
            worker.SetText(StageText(done.stage, done.total, book.Url()));
        }
        return worker.Progress(done.doneInAll, done.inAll);
    };
    return carddav::SyncSummary(
        carddav::Synchronize(data, book, choose, step, &syncSession_,
                             [&](const std::function<void()>& piece) {
                                 worker.OnWindowThread([&] {
                                     // The controls hear of the table once a piece has ended, not at every
                                     // card it takes in.
                                     const winui::db::DataSource::Hold hold(DataSource1);
                                     piece();
                                 });
                             }));
}
