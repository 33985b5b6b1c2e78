#pragma once
#include "winui/Canvas.h"
#include "winui/ClickTracker.h"
#include "winui/Control.h"
#include <memory>

namespace winui {

// A picture: a bitmap from the resources, or a canvas to draw on, made at the control's size the
// first time it is asked for. Labels placed on it show the picture behind their text.
class Picture : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        int bitmap = 0; // bitmap resource ID; 0: none
        bool stretch = false;
        bool center = false;
        std::function<void()> onClick{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Picture(Control& parent, const Args& args);

    // A surface of the control's size in 96-dpi pixels, made on first use and shown scaled to the resolution.
    winui::Canvas& Canvas();
    bool HasCanvas() const { return canvas_ != nullptr; }
    void SetBitmap(UniqueBitmap bitmap);

    std::function<void()> OnClick;

    void PaintBackground(HDC dc, const RECT& area) override;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The canvas once one is made, otherwise the bitmap.
    void DrawImage(HDC dc);
    void DrawBitmap(HDC dc);

    bool stretch_, center_;
    UniqueBitmap bitmap_;
    std::unique_ptr<winui::Canvas> canvas_;
    ClickTracker clicks_;
};

} // namespace winui
