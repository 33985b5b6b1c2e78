#include "winui/SearchBox.h"

namespace winui {
namespace {

const UINT_PTR kPauseTimer = 0x5EA1; // apart from the edit control's own timers

bool IsEscapeDown(const MSG* msg) {
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

} // namespace

SearchBox::SearchBox(Control& parent, const Args& args)
    : Edit(parent, {.bounds = args.bounds, .hint = args.hint}), pauseMs_(args.pauseMs) {}

void SearchBox::SearchNow() {
    KillTimer(Handle(), kPauseTimer);
    if (OnSearch)
        OnSearch(Text());
}

LRESULT SearchBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Escape is the box's own, not the window's Cancel.
        if (IsEscapeDown(reinterpret_cast<const MSG*>(lParam)))
            return Edit::OnMessage(msg, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SetText("");
            SearchNow();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_ESCAPE)
            return 0; // the edit control would beep
        break;
    case WM_TIMER:
        if (wParam == kPauseTimer) {
            SearchNow();
            return 0;
        }
        break;
    default:
        break;
    }
    return Edit::OnMessage(msg, wParam, lParam);
}

bool SearchBox::OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        SetTimer(Handle(), kPauseTimer, pauseMs_, nullptr);
    return Edit::OnReflected(msg, wParam, lParam, result);
}

} // namespace winui
