#include "winui/Toggle.h"

namespace winui {

ToggleButton::ToggleButton(Control& parent, const Args& args, DWORD buttonStyle) : OnClick(args.onClick) {
    CreateHandle(&parent, "BUTTON", args.caption, WS_VISIBLE | WS_TABSTOP | buttonStyle, 0, args.bounds,
                 false);
    ApplyCommon(args);
}

bool ToggleButton::Checked() const {
    return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ToggleButton::SetChecked(bool checked) {
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool ToggleButton::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;
    Toggled();
    if (OnClick)
        OnClick();
    result = 0;
    return true;
}

CheckBox::CheckBox(Control& parent, const Args& args) : ToggleButton(parent, args, BS_CHECKBOX) {
    SetChecked(args.checked);
}

void CheckBox::Toggled() {
    SetChecked(!Checked());
}

RadioButton::RadioButton(Control& parent, const Args& args) : ToggleButton(parent, args, BS_RADIOBUTTON) {
    if (args.checked)
        SetChecked(true);
}

void RadioButton::SetChecked(bool checked) {
    ToggleButton::SetChecked(checked);
    if (!checked || !Parent())
        return;
    for (Control* sibling : Parent()->Children())
        if (auto* radio = dynamic_cast<RadioButton*>(sibling); radio && radio != this)
            radio->ToggleButton::SetChecked(false);
}

void RadioButton::Toggled() {
    SetChecked(true);
}

} // namespace winui
