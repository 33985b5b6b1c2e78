#pragma once
#include "winui/Control.h"

namespace winui {

// A single-line edit box (EDIT).
class Edit : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string text{};
        int maxLength = 0; // 0: no limit beyond the control's own
        bool readOnly = false;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Edit(Control& parent, const Args& args);

    // Characters the user may type; text set by the program is not cut.
    void SetMaxLength(int length);
    int MaxLength() const;
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SelectAll();
    // The user changed the text since the program last set it.
    bool Modified() const;
    void SetModified(bool modified);

    // The text changed, by the user or the program.
    std::function<void()> OnChange;

protected:
    Edit(Control& parent, const Args& args, DWORD extraStyle);
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// An edit box that shows what is typed as dots and lets nobody copy it out.
class PasswordEdit : public Edit {
public:
    PasswordEdit(Control& parent, const Args& args);
};

} // namespace winui
