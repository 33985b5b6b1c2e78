#include "winui/Form.h"
#include <algorithm>

// A form's place on the screen as the user left it, and among the other windows (on top of them, owned by
// one), apart from the form: a program whose forms take no such place (the card) does not link it.
namespace winui {

Form::ScreenPlace Form::Place() const {
    WINDOWPLACEMENT placement{.length = sizeof placement};
    GetWindowPlacement(Handle(), &placement);
    return {.normal = placement.rcNormalPosition,
            .maximized = placement.showCmd == SW_SHOWMAXIMIZED || (placement.showCmd == SW_SHOWMINIMIZED &&
                                                                   (placement.flags & WPF_RESTORETOMAXIMIZED))};
}

void Form::SetPlace(const ScreenPlace& place) {
    RECT r = place.normal;
    if (!MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) {
        MONITORINFO screen{.cbSize = sizeof screen};
        GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &screen);
        const RECT& work = screen.rcWork;
        const LONG width = std::min(r.right - r.left, work.right - work.left);
        const LONG height = std::min(r.bottom - r.top, work.bottom - work.top);
        const LONG left = std::clamp(r.left, work.left, work.right - width);
        const LONG top = std::clamp(r.top, work.top, work.bottom - height);
        r = {left, top, left + width, top + height};
    }
    const bool shown = Visible();
    WINDOWPLACEMENT placement{.length = sizeof placement,
                              .showCmd = static_cast<UINT>(!shown            ? SW_HIDE
                                                           : place.maximized ? SW_SHOWMAXIMIZED
                                                                             : SW_SHOWNORMAL),
                              .rcNormalPosition = r};
    SetWindowPlacement(Handle(), &placement);
    if (!shown)
        showCommand_ = place.maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
}

void Form::SetStayOnTop(bool onTop) {
    auto place = [&] {
        SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    place();
    if (!onTop || StayOnTop())
        return;
    // Wine puts a window that owns popups (its hint window) right below them and leaves it out of the
    // topmost band unless another topmost window follows it; a short-lived hidden one makes sure one does.
    // Windows itself needs no help.
    Unique<HWND, &DestroyWindow> follower(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                                          "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                                          nullptr, nullptr, nullptr));
    place();
}

void Form::SetOwner(const Form* owner) {
    SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(owner ? owner->Handle() : nullptr));
}

bool Form::StayOnTop() const {
    return (GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace winui
