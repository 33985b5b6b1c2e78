#pragma once
#include "winui/Form.h"
#include <functional>

namespace winui {

// A form whose Enter and Escape act as in a dialog box: the dialog keys of the message loop send them as the
// commands IDOK and IDCANCEL, which this form hands to OnEnter and OnEscape.
class DialogForm : public Form {
public:
    using Form::Form;

    std::function<void()> OnEnter;
    std::function<void()> OnEscape;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace winui
