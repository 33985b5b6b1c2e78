#include "winui/ClickTracker.h"
#include <windowsx.h>

namespace winui {

bool ClickTracker::OnMessage(HWND hwnd, UINT msg, LPARAM lParam, const std::function<void()>& onClick) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(hwnd);
        return true;
    case WM_LBUTTONUP: {
        if (!pressed_)
            return true;
        pressed_ = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &at);
        // The window under the pointer, not merely inside this one's rectangle: a release over a
        // child (a link on a form) is not a click on the parent.
        if (WindowFromPoint(at) == hwnd && onClick)
            onClick();
        return true;
    }
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace winui
