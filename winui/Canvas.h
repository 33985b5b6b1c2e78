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
    // read gives CLR_INVALID.
    void SetPixel(int x, int y, COLORREF color);
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF color);
    // Copies the whole surface to dc at x, y.
    void DrawTo(HDC dc, int x, int y) const;

    // Called after every change, so that whoever shows the canvas repaints.
    std::function<void()> OnChange;

private:
    int width_, height_;
    UniqueDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_;
};

} // namespace winui
