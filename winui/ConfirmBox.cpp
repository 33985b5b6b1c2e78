#include "winui/ConfirmBox.h"
#include "winui/Handle.h"
#include "platform/Utf16.h"
#include <commctrl.h>

namespace winui {
namespace {

// A Yes / No message box ignores Escape (it has no Cancel button). While the box is up, a hook
// catches its window as it activates and subclasses it so that Escape's IDCANCEL ends it with No.
thread_local HHOOK activeHook = nullptr;
const UINT_PTR kEscapeIsNo = 0x4E4F;

LRESULT CALLBACK EscapeIsNoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    try {
        if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, IDNO);
            return 0;
        }
        if (msg == WM_NCDESTROY)
            RemoveWindowSubclass(hwnd, EscapeIsNoProc, kEscapeIsNo);
    } catch (...) {
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam) {
    try {
        if (code == HCBT_ACTIVATE) {
            auto hwnd = reinterpret_cast<HWND>(wParam);
            char className[16] = "";
            GetClassNameA(hwnd, className, sizeof className);
            if (lstrcmpA(className, "#32770") == 0)
                SetWindowSubclass(hwnd, EscapeIsNoProc, kEscapeIsNo, 0);
        }
    } catch (...) {
    }
    return CallNextHookEx(activeHook, code, wParam, lParam);
}

} // namespace

int MessageBoxUtf8(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return MessageBoxW(owner, platform::Utf16FromUtf8(text).c_str(), platform::Utf16FromUtf8(caption).c_str(),
                       type);
}

bool ConfirmBox(HWND owner, const std::string& text, const std::string& caption) {
    UniqueHook hook(SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, GetCurrentThreadId()));
    HHOOK outer = std::exchange(activeHook, hook.Get());
    int answer =
        MessageBoxUtf8(owner, text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
    activeHook = outer;
    return answer == IDYES;
}

} // namespace winui
