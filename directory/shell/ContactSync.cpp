// File > Synchronize: the two-way sync with the CardDAV address book of the settings, its progress, the choice
// for each contact changed on both sides, and the messages for what went wrong.
#include "directory/exchange/ContactImport.h"
#include "directory/shell/FRm_test.h"
#include "directory/shell/MemoryAdvice.h"
#include "directory/shell/FrmSyncSettings.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/ServerAddress.h"
#include "directory/sync/Synchronize.h"
#include "winui/ProgressBox.h"
#include "winui/Questions.h"
#include "winui/Seam.h"
#include <memory>

using exchange::Contact;

namespace {

const char* const kSyncCaption = "Synchronize";

// The fields the two versions differ in, one a line: "Phone: 111 | 222".
std::string Differences(const Contact& local, const Contact& server) {
    std::string text;
    for (std::size_t i = 0; i < exchange::kFieldCount; ++i)
        if (local.fields[i] != server.fields[i])
            text += "    " + std::string(exchange::kFieldNames[i]) + ":  " +
                    (local.fields[i].empty() ? "(empty)" : local.fields[i]) + "   |   " +
                    (server.fields[i].empty() ? "(empty)" : server.fields[i]) + "\n";
    return text;
}

std::string Summary(const carddav::SyncCounts& c) {
    if (c.uploaded + c.downloaded + c.deletedHere + c.deletedThere == 0)
        return "The directory and the server were already the same.";
    return "Synchronized: " + std::to_string(c.uploaded) + " sent to the server, " + std::to_string(c.downloaded) +
           " taken from it, " + std::to_string(c.deletedThere) + " deleted there, " + std::to_string(c.deletedHere) +
           " deleted here" + (c.conflicts ? ", " + std::to_string(c.conflicts) + " changed on both sides." : ".");
}

} // namespace

bool TForm1::SyncSettingsClick() {
    TFrmSyncSettings settings(Handle());
    return settings.ShowModal() == IDOK;
}

void TForm1::SynchronizeClick() {
    // The progress box answers messages, a Ctrl+Y among them: one sync at a time.
    if (!ContactData || syncing_)
        return;
    syncing_ = true;
    const struct SyncEnd {
        bool& syncing;
        ~SyncEnd() { syncing = false; }
    } syncEnd{syncing_};
    std::optional<carddav::SyncAccount> account = carddav::LoadSyncAccount();
    if ((!account || account->url.empty()) && !(SyncSettingsClick() && (account = carddav::LoadSyncAccount())))
        return;
    if (carddav::SafetyOf(account->url) == carddav::AddressSafety::Invalid) {
        winui::seam().ShowMessage(Handle(), "The sync settings hold no valid server address.", kSyncCaption);
        return;
    }
    try {
        carddav::HttpClient http(account->user, account->password);
        std::fill(account->password.begin(), account->password.end(), '\0');
        carddav::CardDavBook book(http, carddav::DiscoverAddressBook(http, account->url));
        // The progress box goes before any message shows.
        auto progress = std::make_unique<winui::ProgressBox>(
            Handle(), kSyncCaption, "Synchronizing with " + book.Url() + "...", progressDelayMs);
        const auto choose = [&](const Contact& local, const Contact& server) {
            bool unused = false;
            const int answer = winui::questions().Ask(
                Handle(),
                "This contact was changed here and on the server since the last synchronization:\n    " +
                    exchange::ContactName(local) + "\n\n    (here   |   server)\n" + Differences(local, server) +
                    "\nWhich version should both keep?",
                kSyncCaption, {"Keep &this one", "Take the &server's", "Stop synchronizing"}, {}, unused);
            if (answer == 2)
                throw carddav::SyncError("The synchronization was stopped; nothing was changed.");
            return answer == 0;
        };
        std::string outcome;
        try {
            const auto step = [&](std::size_t done, std::size_t total) { return progress->Step(done, total); };
            outcome = Summary(carddav::Synchronize(*ContactData, book, choose, step, &syncSession_));
        } catch (const platform::Exception& e) {
            outcome = e.Message();
        } catch (const std::bad_alloc&) {
            outcome = "The synchronization could not be completed: there is not enough memory. " + kCloseOthers;
        }
        progress.reset();
        winui::seam().ShowMessage(Handle(), outcome, kSyncCaption);
    } catch (const platform::Exception& e) {
        winui::seam().ShowMessage(Handle(), e.Message(), kSyncCaption);
    }
}
