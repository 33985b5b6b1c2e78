#include "winui/Edit.h"

namespace winui {

Edit::Edit(Control& parent, const Args& args) : Edit(parent, args, ES_AUTOHSCROLL) {}

PasswordEdit::PasswordEdit(Control& parent, const Args& args) : Edit(parent, args, ES_AUTOHSCROLL | ES_PASSWORD) {}

// As every control, a UTF-16 window: an ANSI edit would get each typed character converted to the ANSI form
// first, and Wine's conversion cannot make the several bytes of a UTF-8 character (Łukasz became "Lukasz").
// Its text limit counts UTF-16 units on Windows as under Wine, not bytes.
Edit::Edit(Control& parent, const Args& args, DWORD extraStyle) {
    CreateHandle(&parent, "EDIT", args.text, WS_VISIBLE | WS_TABSTOP | extraStyle, WS_EX_CLIENTEDGE,
                 args.bounds, false);
    if (args.maxLength > 0)
        SetMaxLength(args.maxLength);
    if (args.readOnly)
        SetReadOnly(true);
    ApplyCommon(args);
}

void Edit::SetMaxLength(int length) {
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

int Edit::MaxLength() const {
    return static_cast<int>(SendMessageA(Handle(), EM_GETLIMITTEXT, 0, 0));
}

bool Edit::ReadOnly() const {
    return (GetWindowLongA(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

void Edit::SetReadOnly(bool readOnly) {
    SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0);
}

void Edit::SelectAll() {
    SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

bool Edit::Modified() const {
    return SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void Edit::SetModified(bool modified) {
    SendMessageA(Handle(), EM_SETMODIFY, modified, 0);
}

bool Edit::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (OnChange)
            OnChange();
        result = 0;
        return true;
    }
    return false;
}

} // namespace winui
