#include "directory/cards/VCGResource.h"
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/UpdateRule.h"
#include "directory/settings/UserOptions.h"
#include "directory/shell/FRm_test.h"
#include "platform/DateTime.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <optional>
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

// The card's owner as its fields resource or its strings give it. The card file is closed again before this returns, so that the
// user may move or delete it while asked whether the owner is already there.
exchange::Contact OwnerOfCard(const std::string& path) {
    TVCGResource card(path);
    const std::optional<std::string> fields = card.Fields();
    exchange::Contact owner =
        exchange::CardOwner([&card](std::int32_t id) { return card.GetString(id); }, fields);
    owner[exchange::ContactField::ExeName] = path;
    return owner;
}

} // namespace

// What is really not a card is told so; any other reason (the file cannot be opened, no table is open,
// the contact being edited cannot be kept) is told as it is. A failed import leaves no record behind.
void TForm1::ImportCard(const std::string& path) {
    if (winui::RefusedWhileBusy(Handle()))
        return;
    PageControl1.SetActivePage(tab_detail);
    std::string refusal;
    bool started = false;
    try {
        // The strings are read first, for the question whether the owner is already there.
        const exchange::Contact owner = OwnerOfCard(path);
        if (!ContactData)
            throw platform::Exception("No contact table is open: reload once Data.dat can be read.");
        const exchange::DuplicateAnswer answer = AskAboutCardOwner(owner);
        if (answer == exchange::DuplicateAnswer::Skip) {
            FocusAfterImport();
            return;
        }
        // An update writes what the card has over the contact and keeps the rest, and a value of which the card
        // has only a poorer form (without its accents or capitals, UpdateRule.h); the record stays in edit
        // state for the user to validate, as a new card's record stays in insert state. A new record keeps an
        // empty meeting date: the day a card is imported is not the day its owner was met.
        const bool update = answer == exchange::DuplicateAnswer::Update;
        if (update)
            ContactData->DataSet().Edit();
        else
            ContactData->DataSet().Insert();
        started = true;
        for (const TCardString& cardString : CardStringId) {
            const std::string& text = owner[*exchange::FieldNamed(cardString.Field)];
            DBEdit& editor = EditorOfField(*this, cardString.Field);
            if (!update || !(text.empty() || exchange::IsPoorerForm(text, editor.Text())))
                editor.SetEditText(text);
        }
        DBEdt_ExeName->SetEditText(path);
        if (!update) {
            DBEdt_MeetingLocal->SetEditText("");
            DBEdt_directPhone->SetEditText("");
        }
        if (IsDetailEmpty())
            refusal = kNotACard;
    } catch (const EExeOpenError&) {
        refusal = "The file '" + path + "' cannot be opened (it may be in use by another program), so no card was imported.";
    } catch (const EExeError&) {
        refusal = kNotACard;
    } catch (const dataset::EDataSetError& e) {
        refusal = "No card was imported: the contact being edited cannot be kept: " + e.Message();
    } catch (const platform::Exception& e) {
        refusal = "No card was imported: " + e.Message();
    }
    if (started && !refusal.empty())
        ContactData->DataSet().Cancel();
    if (!refusal.empty())
        winui::seam().ShowMessage(Handle(), refusal, winui::app().Title());
    else if (const auto room = static_cast<std::size_t>(ContactData->DataSet().FieldByName("ExeName").Size());
             path.size() > room)
        winui::seam().ShowMessage(Handle(),
                                  "The card's path is longer than the " + std::to_string(room) +
                                      " characters a contact can keep, so \"Show me the card\" will not find the "
                                      "card later. Its fields were imported; the path kept is cut:\n" + path,
                                  winui::app().Title());
    FocusAfterImport();
}

void TForm1::FocusAfterImport() {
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

// While a box or window of the program is modal the main window is disabled: a drop then would start an
// import under the box and take its activation, so it is let go unread.
void TForm1::FileDrag1Drop(TFileDrag& sender) {
    if (!IsWindowEnabled(Handle()))
        return;
    try {
        if (sender.NameWithPath().empty())
            return;
        const std::string& path = sender.NameWithPath().back();
        if (exchange::IsContactFileName(path))
            ImportContactFile(path);
        else
            ImportCard(path);
    } catch (const platform::Exception&) {
        // A failed drop has nothing more to tell than the import already did.
    }
}

// The dialog opens where the user last took a card from, the first time in the user's documents.
void TForm1::AddCardClick() {
    if (winui::RefusedWhileBusy(Handle()))
        return;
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
