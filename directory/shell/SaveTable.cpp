#include "directory/shell/FRm_test.h"
#include "directory/shell/ImportRequest.h"
#include "directory/settings/UserOptions.h"
#include "platform/WholeFile.h"
#include "winui/Application.h"
#include "winui/Seam.h"

using namespace winui;

namespace {

const char* const kSaveQuestion = "Do you want to save ?";

} // namespace

bool TForm1::EndCurrentRecord() {
    if (!ContactData)
        return true;
    try {
        ContactData->DataSet().EndRecord();
        return true;
    } catch (const dataset::EDataSetError& e) {
        seam().ShowMessage(Handle(), "The contact being edited cannot be kept: " + e.Message(), app().Title());
        return false;
    }
}

bool TForm1::SaveTable() {
    try {
        try {
            ContactData->Save();
        } catch (const EFileChanged& e) {
            // EFileChanged is itself an EDataFileError, so it needs this inner handler. A failure
            // of SaveKeepingOther then reaches the outer one and is shown like any failed save.
            const std::string question = e.Message() + "\n\nKeep your version? The other copy's version is first kept as '" +
                                         e.AsideName() + "'.\nAnswer No to save nothing now.";
            if (!seam().Confirm(Handle(), question, app().Title()))
                return false;
            ContactData->SaveKeepingOther(e.AsideName());
        }
        return true;
    } catch (const dataset::EDataFileError& e) {
        seam().ShowMessage(Handle(), e.Message(), app().Title());
        return false;
    }
}

bool TForm1::KeepWork() {
    if (!ContactData)
        return true;
    if (!EndCurrentRecord())
        return false;
    if (!ContactData->HasChanges())
        return true;
    const Answer answer = seam().AskYesNoCancel(Handle(), kSaveQuestion, app().Title());
    if (answer == Answer::Cancel)
        return false;
    return answer == Answer::No || SaveTable();
}

// While a sync, an import or an export runs the window stays: the user waits for it or cancels it first.
void TForm1::FormClose(CloseAction& action) {
    if (!sessionEnding_ && (RefusedWhileBusy(Handle()) || !KeepWork())) {
        action = CloseAction::None;
        return;
    }
    const ScreenPlace place = Place();
    user_options::SetMainWindowPlace({.left = place.normal.left, .top = place.normal.top,
                                      .right = place.normal.right, .bottom = place.normal.bottom,
                                      .maximized = place.maximized});
}

// A table file that cannot be used is kept aside by the table, which says so in its error; the
// window then carries on with a new empty table. A file that could not be read at all stays where
// it is, and no table is open until a reload succeeds, so that no save can replace it.
void TForm1::OpenTable() {
    const std::string path = TablePath();
    try {
        contactData_ = std::make_unique<TVNTRData>(path);
    } catch (const platform::Exception& e) {
        seam().ShowMessage(Handle(), e.Message(), app().Title());
        if (!platform::FileExists(path))
            contactData_ = std::make_unique<TVNTRData>(path);
    }
    ContactData = contactData_.get();
    StartQuickSearch();
    if (ContactData)
        ContactData->DataSet().First(); // the grid opens at its top row
    DataSource1.SetDataSet(ContactData ? &ContactData->DataSet() : nullptr);
    ShowSortArrow();
}

void TForm1::LoadDataClick() {
    if (RefusedWhileBusy(Handle()) || !KeepWork())
        return;
    ContactData = nullptr;
    contactData_.reset();
    OpenTable();
}

void TForm1::SaveDataClick() {
    if (ContactData && !RefusedWhileBusy(Handle()) && EndCurrentRecord())
        SaveTable();
}

// Logging off or shutting down asks as closing does; refusing keeps the session while work would be lost.
// The end itself (the program is ended once WM_ENDSESSION returns) asks and saves nothing more. Work running
// on a worker thread is stopped at its next safe point first, having applied nothing half; while it waits for
// the user's answer to a question of its own, the session is kept.
LRESULT TForm1::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_QUERYENDSESSION:
        if (work_.AnsweringWork())
            return FALSE;
        work_.StopAndWait();
        return KeepWork() ? TRUE : FALSE;
    case WM_ENDSESSION:
        sessionEnding_ = wParam != FALSE;
        return 0;
    case WM_COPYDATA:
        if (std::optional<std::string> path = ImportRequestIn(*reinterpret_cast<const COPYDATASTRUCT*>(lParam))) {
            QueueImport(*path);
            return TRUE;
        }
        return FALSE;
    case kImportQueuedMessage:
        ImportQueuedFile();
        return 0;
    default:
        return Form::OnMessage(msg, wParam, lParam);
    }
}
