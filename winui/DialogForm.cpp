#include "winui/DialogForm.h"

namespace winui {

LRESULT DialogForm::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // From the dialog keys, not from a control: no window comes with the command.
    if (msg == WM_COMMAND && lParam == 0 && HIWORD(wParam) == BN_CLICKED) {
        const auto& handler = LOWORD(wParam) == IDOK ? OnEnter : LOWORD(wParam) == IDCANCEL ? OnEscape : nullptr;
        if (handler) {
            handler();
            return 0;
        }
    }
    return Form::OnMessage(msg, wParam, lParam);
}

} // namespace winui
