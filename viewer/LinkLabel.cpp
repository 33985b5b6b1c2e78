#include "viewer/LinkLabel.h"

namespace viewer {

LRESULT LinkLabel::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        return TRUE;
    }
    return winui::Label::OnMessage(msg, wParam, lParam);
}

} // namespace viewer
