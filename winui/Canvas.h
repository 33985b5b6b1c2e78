#pragma once
#include "winui/Handle.h"
#include <functional>

namespace winui {

// A drawing surface: a bitmap of a fixed size in a memory DC, white when made.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    int Width() const { return width_; }
    int Height() const { return height_; }
    HDC Dc() const { return dc_.Get(); }
    // One pixel through the graphics interface; outside the bitmap a write does nothing and a
    // read gives CLR_INVALID. A write tells no one: call Changed once the pixels are written, as
    // telling the window for each of a picture's pixels takes far longer than writing them.
    void SetPixel(int x, int y, COLORREF color);
    COLORREF Pixel(int x, int y) const;
    // Fills the whole surface and tells whoever shows it.
    void Fill(COLORREF color);
    // Tells whoever shows the canvas that it changed, so that it repaints.
    void Changed();
    // Copies the whole surface to dc, stretched over the rectangle to (a window at another resolution than
    // the picture's).
    void DrawTo(HDC dc, const RECT& to) const;

    std::function<void()> OnChange;

private:
    int width_, height_;
    UniqueDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_;
};

} // namespace winui
