/*
 * Adds to a label the cursor, focus and keyboard handling of a link, and leaves every other
 * message to the label.
 */
#include "winui/LinkLabel.h"

namespace winui {

LinkLabel::LinkLabel(Control& parent, const Args& args) : Label(parent, args) {
    // Added once the window exists, because the label creates it without a Tab stop.
    SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) | WS_TABSTOP);
}

LRESULT LinkLabel::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        return TRUE;
    case WM_GETDLGCODE:
        return DialogCodeTakingEnter(lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The label's painting draws the focus rectangle, so gaining or losing the focus needs a
        // repaint.
        Invalidate();
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || (wParam == VK_SPACE && !(lParam & 0x40000000))) { // not a key held down
            if (OnClick && Enabled())
                OnClick();
            return 0;
        }
        break;
    }
    return Label::OnMessage(msg, wParam, lParam);
}

} // namespace winui
