#include "directory/shell/FRm_test.h"
#include "directory/shell/MemoryAdvice.h"
#include "platform/CountText.h"
#include "winui/Application.h"
#include "winui/Seam.h"

using namespace winui;

namespace {

// The quick search's preparation looks at records in slices of about a millisecond, for at most a few tens of
// milliseconds in a tick, and gives way as soon as a key or a click comes.
const unsigned kPreparationTickMs = 40;
const std::size_t kPreparationSlice = 1000;
const DWORD kPreparationTickWorkMs = 30;

} // namespace

void TForm1::StartQuickSearch() {
    if (ContactData && !edt_quickSearch.Text().empty())
        ContactData->DataSet().SetQuickSearch(edt_quickSearch.Text());
    quickSearchPreparation_.Start(kPreparationTickMs);
}

void TForm1::PrepareQuickSearch() {
    const DWORD start = GetTickCount();
    while (!Application::InputWaiting() && GetTickCount() - start < kPreparationTickWorkMs)
        if (!ContactData || !ContactData->DataSet().PrepareQuickSearch(kPreparationSlice)) {
            quickSearchPreparation_.Stop();
            return;
        }
}

void TForm1::QuickSearch1Click() {
    edt_quickSearch.SetFocus();
    edt_quickSearch.SelectAll();
}

// The rows the grid shows stay as they are while a sync, an import or an export runs (an export reads them a
// slice at a time); the quick search catches up once it ends.
bool TForm1::edt_quickSearchSearch(const std::string& text) {
    return RunningWork() || ApplyQuickSearch(text, &Application::InputWaiting);
}

// A search emptied (Escape, or the words typed away) shows every contact again with the one the user was on
// still current, not the first row.
bool TForm1::ApplyQuickSearch(const std::string& text, const dataset::DataSet::StopCheck& stop) {
    if (!ContactData)
        return true;
    dataset::DataSet& ds = ContactData->DataSet();
    try {
        const bool showsAll = text.find_first_not_of(' ') == std::string::npos;
        const int row = ds.CurrentRow();
        if (!showsAll || row < 0 || ds.State() == dataset::DataSetState::Insert)
            return ds.SetQuickSearch(text, stop);
        const dataset::DataSet::RecordKey current = ds.KeyOfRow(row);
        if (!ds.SetQuickSearch(text, stop))
            return false;
        if (const int now = ds.RowOfKey(current); now >= 0)
            ds.MoveTo(now);
        return true;
    } catch (const dataset::EOutOfMemory&) {
        seam().ShowMessage(Handle(),
                           "Not enough memory for the quick search through " +
                               platform::GroupedCount(static_cast<std::size_t>(ContactData->DataSet().RecordCount())) +
                               " contacts. " + kCloseOthers,
                           app().Title());
        return true;
    }
}
