/*
 * Derives the contact menu from the current record and carries out its commands. Mail, home page
 * and card read the record again at the click, while copying takes the address block that
 * RefreshContactMenu last put into mem_copy, so that refresh has to come first. Targets are opened
 * through OpenDocument, and refusals are shown through Tell.
 */
#include "directory/rules/CardToOpen.h"
#include "directory/rules/ContactMenu.h"
#include "directory/rules/ContactTargets.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include "winui/Seam.h"

namespace {

// The fields the grid shows, in column order, with the current record's texts.
ShownFields FieldsOfCurrentRecord(const TForm1& form) {
    ShownFields fields;
    dataset::DataSet* ds = form.DataSource1.Active() ? form.DataSource1.DataSet() : nullptr;
    for (int column = 0; column < form.DBGrid1.ColumnCount(); ++column) {
        std::string name = form.DBGrid1.FieldNameOf(column);
        dataset::Field* field = ds ? ds->FindField(name) : nullptr;
        // A column without a field still gets an entry, with empty text, so the entries keep step
        // with the grid's columns.
        fields.push_back({name, field ? field->Text() : std::string()});
    }
    return fields;
}

// A drive letter mapped to another computer's share.
bool IsRemoteDrive(char drive) {
    // GetDriveTypeA wants a root path with its trailing backslash: 'Z' becomes "Z:\".
    const char root[] = {drive, ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_REMOTE;
}

void Tell(const TForm1& form, const std::string& text) {
    winui::seam().ShowMessage(form.Handle(), text, winui::app().Title());
}

} // namespace

void TForm1::RefreshContactMenu() {
    ContactValues values = GatherContactValues(FieldsOfCurrentRecord(*this));
    ContactMenuState menu = ContactMenuFor(values);
    Mailto1->SetCaption(menu.mailCaption);
    Mailto1->SetEnabled(menu.mailEnabled);
    Visit1->SetCaption(menu.visitCaption);
    Visit1->SetEnabled(menu.visitEnabled);
    mem_copy.SetText(AddressBlockText(AddressBlock(values)));
}

void TForm1::CopyData1Click() {
    // From 0 to -1 selects the whole text, for the copy that follows.
    SendMessageA(mem_copy.Handle(), EM_SETSEL, 0, -1);
    mem_copy.CopyToClipboard();
}

void TForm1::Mailto1Click() {
    OpenDocument(MailtoTarget(LastTextForKey(FieldsOfCurrentRecord(*this), "MAIL")));
}

void TForm1::Visit1Click() {
    std::string homePage = LastTextForKey(FieldsOfCurrentRecord(*this), "HOMEPAGE");
    if (std::optional<std::string> address = WebAddressToOpen(homePage))
        OpenDocument(*address);
    else if (homePage.empty())
        Tell(*this, "This contact has no web address.");
    else
        Tell(*this, "\"" + homePage + "\" is not a web address, so it was not opened.");
}

void TForm1::Showmethecard1Click() {
    const std::string card = LastTextForKey(FieldsOfCurrentRecord(*this), "EXE");
    // The drive check is handed in as a function; each verdict other than Open ends in a message
    // and opens nothing.
    const CardVerdict verdict = CardToOpen(card, IsRemoteDrive);
    if (verdict == CardVerdict::Open)
        OpenDocument(card);
    else
        Tell(*this, CardRefusal(verdict, card));
}

void TForm1::OpenDocument(const std::string& target) {
    winui::seam().OpenDocument(target);
}
