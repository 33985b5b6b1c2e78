#pragma once
#include "winui/Control.h"
#include <optional>

namespace winui {

enum class Bevel { None, Raised, Lowered };

// A container with an optional bevel and colour; its children lay out by their Align.
class Panel : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        Bevel bevel = Bevel::None;
        std::optional<COLORREF> color{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Panel(Control& parent, const Args& args);

    HBRUSH BackgroundBrush() override;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    Bevel bevel_;
    UniqueBrush brush_;
};

} // namespace winui
