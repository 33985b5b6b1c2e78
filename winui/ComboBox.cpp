#include "winui/ComboBox.h"
#include <algorithm>
#include "platform/Utf16.h"
#include "winui/Form.h"
#include "winui/Tooltip.h"

namespace winui {

ComboBox::ComboBox(Control& parent, const Args& args) {
    Bounds b = args.bounds;
    // A combo box's window height includes its dropped list.
    b.height += args.dropDownCount * 16;
    DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                  (args.style == ComboStyle::DropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    CreateHandle(&parent, "COMBOBOX", "", style, 0, b, false);
    for (const auto& item : args.items)
        AddItem(item);
    ApplyCommon(args);
}

void ComboBox::AddItem(const std::string& item) {
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Utf16FromUtf8(item).c_str()));
}

void ComboBox::Clear() {
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
}

int ComboBox::Count() const {
    return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

std::string ComboBox::Item(int index) const {
    LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return platform::Utf8FromUtf16(text);
}

int ComboBox::IndexOf(const std::string& text) const {
    // CB_FINDSTRINGEXACT ignores case; the items are compared exactly here.
    for (int i = 0, n = Count(); i < n; ++i)
        if (Item(i) == text)
            return i;
    return -1;
}

int ComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index) {
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ComboBox::FitListToItems() {
    WindowDc dc(Handle());
    SelectGuard font(dc.dc(), FontHandle());
    int widest = 0;
    for (int i = 0, n = Count(); i < n; ++i) {
        const std::wstring item = platform::Utf16FromUtf8(Item(i));
        SIZE size{};
        GetTextExtentPoint32W(dc.dc(), item.c_str(), static_cast<int>(item.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    // The list's margins and its scroll bar beside the text, on the screen the box is on.
    MONITORINFO screen{.cbSize = sizeof screen};
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &screen);
    const int wanted = widest + Scaled(8) + GetSystemMetrics(SM_CXVSCROLL);
    const int width = std::min<int>(std::max(wanted, Width()), screen.rcWork.right - screen.rcWork.left);
    SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

LRESULT ComboBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The box hands the focus on to its edit; CBN_SETFOCUS / CBN_KILLFOCUS tell the truth.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
        return Default(msg, wParam, lParam);
    return Control::OnMessage(msg, wParam, lParam);
}

bool ComboBox::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_COMMAND)
        return false;
    result = 0;
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE:
        // The edit still shows the old item at this point.
        if (int index = ItemIndex(); index >= 0)
            SetText(Item(index));
        [[fallthrough]];
    case CBN_EDITCHANGE:
        if (OnChange)
            OnChange();
        return true;
    case CBN_DROPDOWN:
        FitListToItems();
        [[fallthrough]];
    case CBN_CLOSEUP:
        // The list comes up where the box's hint would show: none while it is down.
        if (Form* form = OwnerForm())
            form->Hints().Hold(HIWORD(wParam) == CBN_DROPDOWN);
        return true;
    case CBN_SETFOCUS:
        DoEnter();
        return true;
    case CBN_KILLFOCUS:
        DoExit();
        return true;
    default:
        return false;
    }
}

} // namespace winui
