#include "winui/Application.h"
#include "winui/Form.h"

// The modal loop, apart from the form: a program that shows no form modally (the card) does not link it.
namespace winui {

int Form::ShowModal() {
    HWND disabled = nullptr;
    if (Form* main = app().MainForm(); main && main != this && main->Handle() && main->Enabled()) {
        disabled = main->Handle();
        EnableWindow(disabled, FALSE);
    }
    modal_ = true;
    modalResult_.reset();
    Show();
    SetForegroundWindow(Handle());
    MSG msg;
    bool quit = false;
    while (!modalResult_ && Handle()) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) { // in UTF-16, as Application::Run says
            quit = true;
            break;
        }
        if (!app().PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (disabled)
        EnableWindow(disabled, TRUE);
    modal_ = false;
    if (Handle())
        Hide();
    if (disabled)
        SetForegroundWindow(disabled);
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
    return modalResult_.value_or(IDCANCEL);
}

} // namespace winui
