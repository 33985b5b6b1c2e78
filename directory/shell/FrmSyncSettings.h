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

    winui::Label Label1, Label2, Label3, Label4;
    winui::Edit Edt_Url, Edt_User;
    winui::PasswordEdit Edt_Password;
    winui::Button Btn_Ok, Btn_Cancel;

private:
    std::string key_;
};
