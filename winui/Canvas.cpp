#include "winui/Canvas.h"

namespace winui {

Canvas::Canvas(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    WindowDc screen(nullptr);
    dc_ = UniqueDc(CreateCompatibleDC(screen.dc()));
    bitmap_ = UniqueBitmap(CreateCompatibleBitmap(screen.dc(), width_, height_));
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    RECT all{0, 0, width_, height_};
    FillRect(dc_.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

Canvas::~Canvas() {
    SelectObject(dc_.Get(), previous_);
}

void Canvas::SetPixel(int x, int y, COLORREF color) {
    ::SetPixel(dc_.Get(), x, y, color);
}

COLORREF Canvas::Pixel(int x, int y) const {
    return ::GetPixel(dc_.Get(), x, y);
}

void Canvas::Fill(COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    RECT all{0, 0, width_, height_};
    FillRect(dc_.Get(), &all, brush.Get());
    Changed();
}

void Canvas::Changed() {
    if (OnChange)
        OnChange();
}

void Canvas::DrawTo(HDC dc, const RECT& to) const {
    const int width = to.right - to.left, height = to.bottom - to.top;
    if (width == width_ && height == height_) {
        BitBlt(dc, to.left, to.top, width, height, dc_.Get(), 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, to.left, to.top, width, height, dc_.Get(), 0, 0, width_, height_, SRCCOPY);
}

} // namespace winui
