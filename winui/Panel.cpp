/*
 * Provides a container window with an optional background colour and a thin edge; without a colour
 * the brush comes from Control.
 */
#include "winui/Panel.h"

namespace winui {

Panel::Panel(Control& parent, const Args& args) : bevel_(args.bevel) {
    // The brush is made before the window, so it is ready for messages that arrive during
    // creation.
    if (args.color)
        brush_ = UniqueBrush(CreateSolidBrush(*args.color));
    CreateHandle(&parent, "winui.Panel", "", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, args.bounds,
                 true);
    ApplyCommon(args);
}

HBRUSH Panel::BackgroundBrush() {
    return brush_.Valid() ? brush_.Get() : Control::BackgroundBrush();
}

LRESULT Panel::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PaintGuard paint(Handle());
        if (bevel_ != Bevel::None) {
            RECT r = ClientRect();
            DrawEdge(paint.dc(), &r, bevel_ == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        }
        return 0;
    }
    // The edge follows the border of the client area, so a new size means drawing it again.
    if (msg == WM_SIZE && bevel_ != Bevel::None)
        Invalidate();
    return Control::OnMessage(msg, wParam, lParam);
}

} // namespace winui
