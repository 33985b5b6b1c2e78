/*
 * Edits the server address, user name and password stored under one key. The constructor loads
 * what is saved but leaves the password box empty, and Apply reads an empty box as no new
 * password. Ok closes the window only when Apply has accepted and saved the account, so a refused
 * address can be corrected in place.
 */
#include "directory/shell/FrmSyncSettings.h"
#include "directory/sync/ServerAddress.h"
#include "winui/Seam.h"

namespace {
const char* const kCaption = "Synchronize settings";
}

TFrmSyncSettings::TFrmSyncSettings(HWND owner, std::string key)
    : winui::Form({.caption = kCaption,
                   .bounds = {0, 0, 420, 190},
                   .clientSize = true,
                   .position = winui::FormPosition::ScreenCenter,
                   .border = winui::FormBorder::Dialog}),
      Label1(*this, {.bounds = {12, 14, 396, 13}, .caption = "&Address book or server (https://...):"}),
      Edt_Url(*this, {.bounds = {12, 30, 396, 21}}),
      Label2(*this, {.bounds = {12, 62, 190, 13}, .caption = "&User name:"}),
      Edt_User(*this, {.bounds = {12, 78, 190, 21}}),
      Label3(*this, {.bounds = {216, 62, 190, 13}, .caption = "&Password:"}),
      Edt_Password(*this, {.bounds = {216, 78, 192, 21}}),
      Label4(*this, {.bounds = {12, 110, 396, 26},
                     .caption = "The password is kept encrypted for your Windows account only."}),
      Btn_Ok(*this, {.bounds = {240, 150, 80, 25}, .caption = "OK", .isDefault = true, .onClick = [this] { Ok(); }}),
      Btn_Cancel(*this, {.bounds = {328, 150, 80, 25}, .caption = "Cancel", .onClick = [this] { EndModal(IDCANCEL); }}),
      key_(std::move(key)) {
    OnEnterKey = [this] { Ok(); };
    OnEscapeKey = [this] { EndModal(IDCANCEL); };
    if (owner)
        SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // With nothing saved under the key, the boxes simply stay empty.
    if (std::optional<carddav::SyncAccount> saved = carddav::LoadSyncAccount(key_)) {
        Edt_Url.SetText(saved->url);
        Edt_User.SetText(saved->user);
        std::fill(saved->password.begin(), saved->password.end(), '\0');
    }
}

void TFrmSyncSettings::Ok() {
    if (Apply())
        EndModal(IDOK);
}

// Returns false, with nothing saved, when the address is invalid or the user declines an
// unencrypted one.
bool TFrmSyncSettings::Apply() {
    carddav::SyncAccount account{Edt_Url.Text(), Edt_User.Text(), Edt_Password.Text()};
    // Invalid addresses are refused, PlainRemote needs the user's consent, and any other result
    // goes on without a question.
    switch (carddav::SafetyOf(account.url)) {
    case carddav::AddressSafety::Invalid:
        winui::seam().ShowMessage(Handle(), "'" + account.url + "' is not an https:// or http:// address of a server.",
                                  kCaption);
        return false;
    case carddav::AddressSafety::PlainRemote:
        if (!winui::seam().Confirm(Handle(),
                                   "'" + account.url + "' is not encrypted (http, not https): your password and "
                                   "contacts would cross the network readable by anyone on the way.\n\n"
                                   "Use this address all the same?",
                                   kCaption))
            return false;
        break;
    default:
        break;
    }
    // The saved password is reused only if address and user name both match exactly, so it is not
    // carried over to another server or user. After a change to either, an empty box saves an
    // empty password.
    if (account.password.empty())
        if (std::optional<carddav::SyncAccount> saved = carddav::LoadSyncAccount(key_);
            saved && saved->url == account.url && saved->user == account.user)
            account.password = std::move(saved->password);
    carddav::SaveSyncAccount(account, key_);
    std::fill(account.password.begin(), account.password.end(), '\0');
    // Emptied after saving, so another Apply would again take the saved password for the same
    // address and user.
    Edt_Password.SetText("");
    return true;
}
