/*
 * Wraps the Windows BUTTON control; the check state lives in the window itself and is read and
 * written by message. A click comes back as a reflected BN_CLICKED, which first lets the subclass
 * change the state through Toggled and then calls OnClick, so a handler reads the new state. An
 * arrow key in a radio group ends in a BM_CLICK on the neighbour and so takes the same path.
 */
#include "winui/Toggle.h"
#include <algorithm>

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

// BS_CHECKBOX is the style that does not change its mark by itself, so Toggled has to do it on
// each click.
CheckBox::CheckBox(Control& parent, const Args& args) : ToggleButton(parent, args, BS_CHECKBOX) {
    SetChecked(args.checked);
}

void CheckBox::Toggled() {
    SetChecked(!Checked());
}

RadioButton::RadioButton(Control& parent, const Args& args) : ToggleButton(parent, args, BS_RADIOBUTTON) {
    // Only true is applied, as it also unchecks the siblings: of several created checked, the last
    // one stays checked.
    if (args.checked)
        SetChecked(true);
}

std::vector<RadioButton*> RadioButton::Group() const {
    std::vector<RadioButton*> group;
    if (Parent())
        for (Control* sibling : Parent()->Children())
            if (auto* radio = dynamic_cast<RadioButton*>(sibling);
                radio && radio->Visible() && radio->Enabled())
                group.push_back(radio);
    return group;
}

void RadioButton::SetChecked(bool checked) {
    ToggleButton::SetChecked(checked);
    if (!checked || !Parent())
        return;
    for (Control* sibling : Parent()->Children())
        if (auto* radio = dynamic_cast<RadioButton*>(sibling); radio && radio != this)
            radio->ToggleButton::SetChecked(false);
}

LRESULT RadioButton::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const bool arrow = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT;
    // Claims the arrows, which dialog keyboard handling would otherwise use to move the focus
    // itself.
    if (msg == WM_GETDLGCODE && lParam && reinterpret_cast<MSG*>(lParam)->message == WM_KEYDOWN && arrow)
        return Control::OnMessage(msg, wParam, lParam) | DLGC_WANTARROWS;
    if (msg == WM_KEYDOWN && arrow) {
        const std::vector<RadioButton*> group = Group();
        auto self = std::find(group.begin(), group.end(), this);
        // A hidden or disabled button is not in its own group. Past this check the group has at
        // least one member, so the remainder below never divides by zero.
        if (self == group.end())
            return 0;
        const std::ptrdiff_t step = wParam == VK_UP || wParam == VK_LEFT ? -1 : 1;
        const auto count = static_cast<std::ptrdiff_t>(group.size());
        // Adding count keeps the sum from going negative: of three buttons, Up from index 0 gives
        // (0 - 1 + 3) % 3 = 2, and Down from index 2 gives (2 + 1 + 3) % 3 = 0.
        RadioButton* next = group[static_cast<size_t>(((self - group.begin()) + step + count) % count)];
        next->SetFocus();
        // As the user's click: checked, and the click reported.
        SendMessageA(next->Handle(), BM_CLICK, 0, 0);
        return 0;
    }
    return ToggleButton::OnMessage(msg, wParam, lParam);
}

void RadioButton::Toggled() {
    SetChecked(true);
}

} // namespace winui
