#pragma once
#include "winui/Control.h"

namespace winui {

// A push button; the default one answers Enter in its form's dialog keys.
class Button : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string caption{};
        bool isDefault = false;
        std::function<void()> onClick{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Button(Control& parent, const Args& args);

    // A click by the mouse, the keyboard or BM_CLICK.
    std::function<void()> OnClick;

protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

} // namespace winui
