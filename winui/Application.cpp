#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/Seam.h"
#include <commctrl.h>

namespace winui {

namespace {

// Constant-initialised: there before any other object of the program asks for it, with no guard to take.
constinit Application instance;

} // namespace

Application& app() {
    return instance;
}

void Application::Initialize() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    if (title_.empty()) {
        std::string name = ExeName();
        name = name.substr(name.find_last_of("\\/") + 1);
        title_ = name.substr(0, name.find_last_of('.'));
    }
}

std::string Application::ExeName() const {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD got = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got < path.size()) {
            path.resize(got);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string Application::ExeFolder() const {
    std::string path = ExeName();
    return path.substr(0, path.find_last_of("\\/") + 1);
}

HICON Application::Icon() const {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    return icon ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// The loops take and dispatch messages in their UTF-16 form: a typed character then reaches the window whole
// and is converted once, to the window's form. Taken in the ANSI form, Wine hands a character of several
// UTF-8 bytes over as one byte, and anything but Western letters arrives as '?'.
void Application::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    mainForm.Show();
    MSG msg;
    while (mainForm_ && mainForm.Handle() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool Application::InputWaiting() {
    return (HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) & (QS_KEY | QS_MOUSEBUTTON)) != 0;
}

void Application::ProcessMessages() {
    Process(0);
}

void Application::ProcessInputAndPaint() {
    // PM_QS_POSTMESSAGE would take timer messages too.
    Process((QS_INPUT | QS_POSTMESSAGE | QS_PAINT | QS_SENDMESSAGE) << 16);
}

void Application::Process(UINT which) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | which)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool Application::PreTranslate(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Control* rootControl = Control::FromHandle(root);
    Form* form = rootControl ? rootControl->AsForm() : nullptr;
    if (!form)
        return false;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
        form->RelayToHints(msg);
    if (HACCEL accel = form->Accelerators(); accel && TranslateAcceleratorW(root, accel, &msg))
        return true;
    if (msg.message == WM_SYSCHAR && msg.wParam < 0x80) { // mnemonics are ASCII letters
        // The button's handler runs here, outside any window procedure: this is its firewall.
        try {
            if (form->DispatchMnemonic(static_cast<char>(msg.wParam)))
                return true;
        } catch (...) {
            ShowException();
            return true;
        }
    }
    // Ctrl+Tab turns the pages around the focus; the dialog keys would take it for Tab.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        try {
            const bool back = GetKeyState(VK_SHIFT) < 0;
            for (HWND around = GetFocus(); around && around != root; around = GetParent(around))
                if (Control* control = Control::FromHandle(around); control && control->TurnPage(back))
                    return true;
        } catch (...) {
            ShowException();
            return true;
        }
    }
    // Tab and arrow keys move between the controls, as in a dialog.
    return IsDialogMessageW(root, &msg) != FALSE;
}

void Application::ShowException() noexcept {
    try {
        std::string message;
        try {
            throw;
        } catch (const platform::Exception& e) {
            message = e.Message();
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "Unknown error.";
        }
        HWND owner = GetActiveWindow();
        seam().ShowMessage(owner, message, title_);
    } catch (...) {
        // Nothing more can be told; the program goes on.
    }
}

void Application::HelpContext(unsigned long context) {
    HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    seam().ShowHelp(owner, helpFile_, context);
}

} // namespace winui
