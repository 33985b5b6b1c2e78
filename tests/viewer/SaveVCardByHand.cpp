// save-vcard-by-hand <text to type>: the card window with its card compiled in, and its owner saved as a
// vCard the way a user does it: a right click on the card, "Save as vCard..." chosen by its letter, the
// text typed into the save dialog's file name, Enter. Exits 0 once the dialog came and went.
#include "tests/support/UserInput.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "platform/Utf16.h"
#include <cstdio>
#include <string>

namespace {

const char* const kDialogTitle = "Save as vCard";
std::wstring typed;

HWND SaveDialog() {
    HWND dialog = FindWindowA("#32770", kDialogTitle);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Types into the dialog as a keyboard does.
void TypeIntoSaveDialog(HWND) {
    std::vector<INPUT> keys;
    for (wchar_t c : typed) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wScan = c;
        key.ki.dwFlags = KEYEVENTF_UNICODE;
        keys.push_back(key);
        key.ki.dwFlags |= KEYEVENTF_KEYUP;
        keys.push_back(key);
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    user::SendKeys({VK_RETURN});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <text to type into the save dialog>\n", argv[0]);
        return 2;
    }
    typed = platform::Utf16FromUtf8(argv[1]);
    try {
        winui::app().Initialize();
        TFrm_Visit form;
        form.Show();
        const user::WhenShown dialog(SaveDialog, TypeIntoSaveDialog);
        if (!user::RightClickAndChoose(form.Image1.Handle(), 120, 80, 'S')) {
            std::fprintf(stderr, "the card's menu did not take 'S'\n");
            return 1;
        }
        const bool closed = user::SettleUntil([&] { return dialog.Taken() && !SaveDialog(); });
        if (!dialog.Taken()) {
            std::fprintf(stderr, "no \"%s\" dialog came up\n", kDialogTitle);
            return 1;
        }
        if (!closed) {
            std::fprintf(stderr, "the \"%s\" dialog did not close after the name and Enter\n", kDialogTitle);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
