#pragma once
#include "directory/sync/SyncAccount.h"
#include "winui/Button.h"
#include "winui/Edit.h"
#include "winui/Form.h"
#include "winui/Label.h"

// File > Synchronize > Settings...: the address book (or just the server), the user name and the password.
class TFrmSyncSettings : public winui::Form {
public:
    // Shows what `key` holds; the password box stays empty, and left empty keeps the password saved.
    explicit TFrmSyncSettings(HWND owner, std::string key = carddav::kSyncAccountKey);

    // Checks the address (plain http to another computer only when the user confirms it) and saves the
    // settings; false, with a message, when they are not saved.
    bool Apply();

    // Made in the order of the tab, each label just before its box: a label's underlined letter goes to the
    // box after it.
    winui::Label Label1;
    winui::Edit Edt_Url;
    winui::Label Label2;
    winui::Edit Edt_User;
    winui::Label Label3;
    winui::PasswordEdit Edt_Password;
    winui::Label Label4;
    winui::Button Btn_Ok, Btn_Cancel;

private:
    // OK, by its button or Enter: the settings saved, the window closed.
    void Ok();

    std::string key_;
};
