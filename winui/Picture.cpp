#include "winui/Picture.h"

namespace winui {

Picture::Picture(Control& parent, const Args& args)
    : OnClick(args.onClick), stretch_(args.stretch), center_(args.center) {
    CreateHandle(&parent, "winui.Picture", "", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, args.bounds,
                 true);
    if (args.bitmap) {
        HANDLE image = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(args.bitmap), IMAGE_BITMAP, 0,
                                  0, LR_CREATEDIBSECTION);
        bitmap_ = UniqueBitmap(static_cast<HBITMAP>(image));
    }
    ApplyCommon(args);
}

winui::Canvas& Picture::Canvas() {
    if (!canvas_) {
        // The picture is painted in the design's pixels and shown at the window's resolution.
        RECT r = ClientRect();
        canvas_ = std::make_unique<winui::Canvas>(MulDiv(r.right, kDesignDpi, Dpi()),
                                                  MulDiv(r.bottom, kDesignDpi, Dpi()));
        canvas_->OnChange = [this] { InvalidateRect(Handle(), nullptr, FALSE); };
    }
    return *canvas_;
}

void Picture::SetBitmap(UniqueBitmap bitmap) {
    bitmap_ = std::move(bitmap);
    Invalidate();
}

void Picture::DrawBitmap(HDC dc) {
    BITMAP bm{};
    if (!GetObjectA(bitmap_.Get(), sizeof bm, &bm))
        return;
    UniqueDc source(CreateCompatibleDC(dc));
    SelectGuard select(source.Get(), bitmap_.Get());
    RECT r = ClientRect();
    if (stretch_) {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, r.right, r.bottom, source.Get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        return;
    }
    const int width = Scaled(bm.bmWidth), height = Scaled(bm.bmHeight);
    int x = center_ ? (r.right - width) / 2 : 0;
    int y = center_ ? (r.bottom - height) / 2 : 0;
    if (width == bm.bmWidth) {
        BitBlt(dc, x, y, width, height, source.Get(), 0, 0, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, x, y, width, height, source.Get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
}

void Picture::DrawImage(HDC dc) {
    if (canvas_)
        canvas_->DrawTo(dc, {0, 0, Scaled(canvas_->Width()), Scaled(canvas_->Height())});
    else if (bitmap_.Valid())
        DrawBitmap(dc);
}

void Picture::PaintBackground(HDC dc, const RECT& area) {
    FillRect(dc, &area, Control::BackgroundBrush());
    DrawImage(dc);
}

LRESULT Picture::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (OnClick && clicks_.OnMessage(Handle(), msg, lParam, OnClick))
        return 0;
    switch (msg) {
    case WM_PAINT: {
        PaintGuard paint(Handle());
        PaintParentBackground(paint.dc());
        DrawImage(paint.dc());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return Control::OnMessage(msg, wParam, lParam);
    }
}

} // namespace winui
