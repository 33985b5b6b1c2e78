#include "directory/cards/LightCrypt.h"
#include "directory/cards/VCGResource.h"
#include "directory/search/UserOptions.h"
#include "directory/shell/FRm_test.h"
#include "platform/DateTime.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <shlobj.h>

using winui::db::DBEdit;

namespace {

const char* const kNotACard = "This Card you dropped is a demo version or was not a Card.";
const char* const kChooseCardTitle = "Choose a Vantoro business card...";

// The detail editors a card can fill or a user can type a contact into, in the order they are
// tested and cleared. The meeting date and the card's path are not among them.
constexpr DBEdit* TForm1::*kContactEditors[] = {
    &TForm1::DBEdt_company, &TForm1::DBEdt_FirstName,    &TForm1::DBEdt_LastName, &TForm1::DBEdt_title,
    &TForm1::DBEdt_mail,    &TForm1::DBEdt_address,      &TForm1::DBEdt_Phone,    &TForm1::DBEdt_fax,
    &TForm1::DBEdt_paget,   &TForm1::DBEdt_zip,          &TForm1::DBEdt_city,     &TForm1::DBEdt_state,
    &TForm1::DBEdt_country, &TForm1::DBEdt_MeetingLocal, &TForm1::DBEdt_homepage, &TForm1::DBEdt_directPhone,
    &TForm1::DBEdt_keywords};

DBEdit& EditorOfField(TForm1& form, std::string_view field) {
    for (DBEdit* TForm1::*editor : kContactEditors)
        if ((form.*editor)->DataField() == field)
            return *(form.*editor);
    throw platform::Exception("No detail editor shows the field " + std::string(field) + ".");
}

// A deciphered text ends at its first character of code 0: what the cipher cannot carry.
std::string UpToZero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

} // namespace

void TForm1::ImportCard(const std::string& path) {
    PageControl1.SetActivePage(tab_detail);
    bool usable = false;
    try {
        {
            TLightCrypt crypt;
            TVCGResource card(path);
            if (!ContactData)
                throw platform::Exception("No contact table is open.");
            // The new record keeps an empty meeting date: the day a card is imported is not the day
            // its owner was met, and a record left empty by a failed import is dropped, not posted.
            ContactData->DataSet().Insert();
            for (const TCardString& cardString : CardStringId)
                EditorOfField(*this, cardString.Field)
                    .SetEditText(UpToZero(crypt.Decrypt(card.GetString(cardString.Id))));
            DBEdt_ExeName->SetEditText(path);
            DBEdt_MeetingLocal->SetEditText("");
            DBEdt_directPhone->SetEditText("");
        }
        usable = !IsDetailEmpty();
    } catch (const platform::Exception&) {
        usable = false;
    }
    if (!usable)
        winui::seam().ShowMessage(Handle(), kNotACard, winui::app().Title());
    // The card may have come from another program's window: this one becomes the active one and
    // takes the keyboard, keeping it in a control of its own that had it.
    SetForegroundWindow(Handle());
    HWND focus = GetFocus();
    if (focus != Handle() && !IsChild(Handle(), focus))
        SetFocus();
}

bool TForm1::IsDetailEmpty() {
    for (DBEdit* TForm1::*editor : kContactEditors)
        if (!(this->*editor)->Text().empty())
            return false;
    return true;
}

void TForm1::ClearDetail() {
    // Today's date goes in where the meeting fields begin: after the address, before the meeting place.
    for (DBEdit* TForm1::*editor : kContactEditors) {
        if (editor == &TForm1::DBEdt_MeetingLocal)
            DBEdt_MeetingDate->SetEditText(platform::DateToText(platform::Today()));
        (this->*editor)->SetEditText("");
    }
}

void TForm1::FileDrag1Drop(TFileDrag& sender) {
    try {
        if (!sender.NameWithPath().empty())
            ImportCard(sender.NameWithPath().back());
    } catch (const platform::Exception&) {
        // A failed drop has nothing more to tell than the import already did.
    }
}

// The dialog opens where the user last took a card from, the first time in the user's documents.
void TForm1::AddCardClick() {
    std::string folder = user_options::LastCardFolder();
    if (folder.empty()) {
        char documents[MAX_PATH] = "";
        if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
            folder = documents;
    }
    std::optional<std::string> path = winui::seam().ChooseFile(Handle(), kChooseCardTitle, folder);
    if (!path)
        return;
    user_options::SetLastCardFolder(path->substr(0, path->find_last_of("\\/")));
    ImportCard(*path);
}
