#include "winui/Form.h"

// A form's place among the other windows (on top of them, owned by one), apart from the form: a program whose
// forms take no such place (the card) does not link it.
namespace winui {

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
