#include "winui/Button.h"

namespace winui {

Button::Button(Control& parent, const Args& args) : OnClick(args.onClick) {
    CreateHandle(&parent, "BUTTON", args.caption,
                 WS_VISIBLE | WS_TABSTOP | (args.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, args.bounds,
                 false);
    ApplyCommon(args);
}

bool Button::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;
    if (OnClick)
        OnClick();
    result = 0;
    return true;
}

} // namespace winui
