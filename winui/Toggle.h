#pragma once
#include "winui/Control.h"

namespace winui {

// A button with a check state: the common part of check boxes and radio buttons.
class ToggleButton : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string caption{};
        bool checked = false;
        std::function<void()> onClick{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };

    bool Checked() const;
    virtual void SetChecked(bool checked);
    // The user clicked it (its state has already changed).
    std::function<void()> OnClick;

protected:
    ToggleButton(Control& parent, const Args& args, DWORD buttonStyle);
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    virtual void Toggled() = 0;
};

class CheckBox : public ToggleButton {
public:
    CheckBox(Control& parent, const Args& args);

protected:
    void Toggled() override;
};

// Radio buttons with the same parent form one group: checking one unchecks the others, and the
// arrow keys move the choice through the group, in creation order and round.
class RadioButton : public ToggleButton {
public:
    RadioButton(Control& parent, const Args& args);
    void SetChecked(bool checked) override;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Toggled() override;

private:
    std::vector<RadioButton*> Group() const;
};

} // namespace winui
