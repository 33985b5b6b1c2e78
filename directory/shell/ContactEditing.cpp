#include "directory/shell/FRm_test.h"
#include "directory/exchange/ContactImport.h"
#include "platform/DateTime.h"
#include "winui/Application.h"
#include "winui/Seam.h"

using namespace winui;
using dataset::DataSetState;

namespace {

bool editing(const dataset::DataSet& ds) {
    return ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert;
}

} // namespace

void TForm1::EnableEditingCommands() {
    const bool active = DataSource1.Active();
    const dataset::DataSet* ds = DataSource1.DataSet();
    const bool typing = active && editing(*ds);
    const bool rows = active && ds->RowCount() > 0;
    Post1->SetEnabled(typing);
    CancelChanges1->SetEnabled(typing);
    DeleteContact1->SetEnabled(rows);
}

std::string TForm1::CurrentContactName() {
    exchange::Contact contact;
    dataset::DataSet& ds = ContactData->DataSet();
    for (exchange::ContactField f : {exchange::ContactField::FirstName, exchange::ContactField::LastName,
                                     exchange::ContactField::Company, exchange::ContactField::Mail})
        if (const dataset::Field* field = ds.FindField(std::string(exchange::kFieldNames[static_cast<size_t>(f)])))
            contact[f] = field->Text();
    const std::string name = exchange::ContactName(contact);
    return name.empty() ? "without a name" : name;
}

void TForm1::Post1Click() {
    if (ContactData && editing(ContactData->DataSet()))
        DBNavigator1.BtnClick(db::NavButton::Post);
}

// What the user typed and has not stored goes only once the user says so; a contact opened for editing
// and left as it was goes without a word.
void TForm1::CancelChanges1Click() {
    if (!ContactData || !editing(ContactData->DataSet()) || RefusedWhileBusy(Handle()))
        return;
    dataset::DataSet& ds = ContactData->DataSet();
    // Typed texts go into the fields first, so that the question names the contact as typed; a text the
    // field refuses would go as well.
    bool typed = false;
    for (const auto& editor : editors_) {
        try {
            editor->UpdateField();
        } catch (const std::exception&) {
            typed = true;
        }
    }
    if (typed || ds.Modified()) {
        const std::string question = ds.State() == DataSetState::Insert
                                         ? "Drop the new contact " + CurrentContactName() + "?"
                                         : "Drop the changes typed to " + CurrentContactName() + "?";
        if (!seam().Confirm(Handle(), question, app().Title()))
            return;
    }
    DBNavigator1.BtnClick(db::NavButton::Cancel);
}

void TForm1::DeleteContact1Click() {
    if (ContactData && ContactData->DataSet().RowCount() > 0)
        DBNavigator1.BtnClick(db::NavButton::Delete);
}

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
