#include "directory/shell/FRm_test.h"
#include "platform/DateTime.h"

using namespace winui;

void TForm1::AddDataClick() {
    if (RefusedWhileBusy(Handle()))
        return;
    PageControl1.SetActivePage(tab_detail);
    if (!ContactData)
        return;
    ContactData->DataSet().Insert();
    // The focus may have been on the page just hidden; the new contact starts with its name.
    DBEdt_LastName->SetFocus();
}

namespace {

// There is a record whose date the editor would fill: one being edited, or a current one.
bool hasRecord() {
    if (!ContactData)
        return false;
    const dataset::DataSet& ds = ContactData->DataSet();
    return ds.State() != dataset::DataSetState::Browse || !ds.IsEmpty();
}

} // namespace

void TForm1::DBEdt_MeetingDateEnter() {
    if (DBEdt_MeetingDate->Text().empty() && hasRecord())
        DBEdt_MeetingDate->SetEditText(platform::DateToText(platform::Today()));
}

void TForm1::DBEdt_MeetingDateExit() {
    if (!platform::TryTextToDateTime(DBEdt_MeetingDate->Text()) && hasRecord())
        DBEdt_MeetingDate->SetEditText(platform::DateToText(platform::Today()));
}
