/*
 * Builds the two-image bitmap for one navigator button from polygon outlines instead of stored
 * pictures. The button selects shapes on a small unscaled grid; these are drawn twice into a
 * memory DC, black on the left and grey on the right, with corners scaled at drawing time. The
 * finished bitmap passes to the caller, while the brushes, pens and DCs are released here.
 */
#include "winui/db/NavigatorGlyphs.h"
#include "winui/Dpi.h"
#include <vector>

namespace winui::db {
namespace {

constexpr int kSize = 11; // at 96 dpi
// Must differ from both glyph colours, or parts of the shapes would vanish with the background.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

using Shape = std::vector<POINT>;

// Polygons in an 11 x 11 box.
std::vector<Shape> shapesOf(NavButton button) {
    // First and Last use these triangles moved one unit away from their bar: the tip at x 3
    // becomes 4 in First.
    const Shape left{{7, 1}, {7, 9}, {3, 5}};
    const Shape right{{3, 1}, {3, 9}, {7, 5}};
    switch (button) {
    case NavButton::First:
        return {{{1, 1}, {3, 1}, {3, 10}, {1, 10}}, {{8, 1}, {8, 9}, {4, 5}}};
    case NavButton::Prior:
        return {left};
    case NavButton::Next:
        return {right};
    case NavButton::Last:
        return {{{2, 1}, {2, 9}, {6, 5}}, {{7, 1}, {9, 1}, {9, 10}, {7, 10}}};
    case NavButton::Insert:
        return {
            {{4, 1}, {6, 1}, {6, 4}, {9, 4}, {9, 6}, {6, 6}, {6, 9}, {4, 9}, {4, 6}, {1, 6}, {1, 4}, {4, 4}}};
    case NavButton::Delete:
        return {{{1, 4}, {9, 4}, {9, 6}, {1, 6}}};
    case NavButton::Edit:
        return {{{1, 7}, {5, 2}, {9, 7}}};
    case NavButton::Post:
        return {{{1, 5}, {3, 3}, {4, 5}, {8, 1}, {10, 3}, {4, 9}}};
    case NavButton::Cancel:
        return {
            {{1, 2}, {2, 1}, {5, 4}, {8, 1}, {9, 2}, {6, 5}, {9, 8}, {8, 9}, {5, 6}, {2, 9}, {1, 8}, {4, 5}}};
    case NavButton::Refresh:
        return {{{2, 2},
                 {8, 2},
                 {8, 8},
                 {5, 8},
                 {5, 10},
                 {2, 7},
                 {5, 4},
                 {5, 6},
                 {6, 6},
                 {6, 4},
                 {4, 4},
                 {4, 6},
                 {2, 6}}};
    }
    // A value outside the enum gives no shapes, so the bitmap holds background only.
    return {};
}

// The shapes drawn at a resolution from the left edge dx: their corners scaled, so that each size is drawn
// sharp rather than a small picture stretched.
void drawShapes(HDC dc, const std::vector<Shape>& shapes, int dx, COLORREF color, int dpi) {
    UniqueBrush brush(CreateSolidBrush(color));
    UniquePen pen(CreatePen(PS_SOLID, 1, color));
    SelectGuard selectBrush(dc, brush.Get());
    SelectGuard selectPen(dc, pen.Get());
    // Copied because the corners are overwritten, and the second pass needs them unscaled.
    for (Shape shape : shapes) {
        // dx is already in pixels, so it is added after scaling: at 96 dpi, x 3 lands at 14 in the
        // right image.
        for (POINT& p : shape)
            p = {dx + ScaledTo(p.x, dpi), ScaledTo(p.y, dpi)};
        Polygon(dc, shape.data(), static_cast<int>(shape.size()));
    }
}

} // namespace

UniqueBitmap NavigatorGlyph(NavButton button, int dpi) {
    const int size = ScaledTo(kSize, dpi);
    WindowDc screen(nullptr);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a match for
    // that would lose the colours.
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.dc(), 2 * size, size));
    UniqueDc dc(CreateCompatibleDC(screen.dc()));
    {
        // The block ends the selection before the bitmap is returned, since a bitmap can be
        // selected into only one DC at a time.
        SelectGuard select(dc.Get(), bitmap.Get());
        UniqueBrush background(CreateSolidBrush(kTransparent));
        RECT all{0, 0, 2 * size, size};
        FillRect(dc.Get(), &all, background.Get());
        const std::vector<Shape> shapes = shapesOf(button);
        drawShapes(dc.Get(), shapes, 0, RGB(0, 0, 0), dpi);
        drawShapes(dc.Get(), shapes, size, RGB(128, 128, 128), dpi);
    }
    return bitmap;
}

} // namespace winui::db
