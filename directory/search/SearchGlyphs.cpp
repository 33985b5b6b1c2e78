/*
 * Draws a button picture with GDI in a memory device context and returns it as a bitmap. The same
 * shape is drawn twice over one background fill: at x 0 in the glyph's own colour and at x 16 in
 * grey.
 */
#include "directory/search/SearchGlyphs.h"
#include <iterator>

namespace {

constexpr int side = 16;
constexpr COLORREF background = RGB(255, 0, 255);
constexpr COLORREF disabledInk = RGB(128, 128, 128);

void line(HDC dc, int x, POINT from, POINT to) {
    MoveToEx(dc, x + from.x, from.y, nullptr);
    LineTo(dc, x + to.x, to.y);
}

// Draws one image with its left edge at x, in the pen and brush selected.
void draw(HDC dc, SearchGlyph glyph, int x) {
    // Coordinates from 2 to 14 leave a margin for the two-pixel pen, so the bottom-left pixel
    // keeps the background colour.
    switch (glyph) {
    case SearchGlyph::Reset: { // a funnel: the filter taken away
        POINT funnel[] = {{x + 2, 2}, {x + 13, 2}, {x + 9, 8}, {x + 9, 13}, {x + 6, 13}, {x + 6, 8}};
        Polygon(dc, funnel, static_cast<int>(std::size(funnel)));
        break;
    }
    case SearchGlyph::Find: // a magnifying glass
        Ellipse(dc, x + 2, 2, x + 11, 11);
        line(dc, x, {9, 9}, {14, 14});
        break;
    case SearchGlyph::DeleteCriteria: // a cross
        line(dc, x, {3, 3}, {13, 13});
        line(dc, x, {12, 3}, {2, 13});
        break;
    case SearchGlyph::AddCriteria: // a plus
        line(dc, x, {8, 2}, {8, 14});
        line(dc, x, {2, 8}, {14, 8});
        break;
    }
}

COLORREF ink(SearchGlyph glyph) {
    switch (glyph) {
    case SearchGlyph::Reset:
        return RGB(0, 0, 160);
    case SearchGlyph::Find:
        return RGB(0, 96, 160);
    case SearchGlyph::DeleteCriteria:
        return RGB(192, 0, 0);
    case SearchGlyph::AddCriteria:
        return RGB(0, 128, 0);
    }
    return RGB(0, 0, 0);
}

} // namespace

winui::UniqueBitmap MakeSearchGlyph(SearchGlyph glyph) {
    winui::WindowDc screen(nullptr);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with that would have no colours.
    winui::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.dc(), 2 * side, side));
    winui::UniqueDc dc(CreateCompatibleDC(screen.dc()));
    winui::SelectGuard selectBitmap(dc.Get(), bitmap.Get());
    winui::UniqueBrush fill(CreateSolidBrush(background));
    RECT all{0, 0, 2 * side, side};
    FillRect(dc.Get(), &all, fill.Get());
    // With the hollow brush Polygon and Ellipse draw outlines and leave the background inside
    // them.
    winui::SelectGuard hollow(dc.Get(), GetStockObject(NULL_BRUSH));
    int x = 0;
    for (COLORREF colour : {ink(glyph), disabledInk}) {
        winui::UniquePen pen(CreatePen(PS_SOLID, 2, colour));
        // Declared after the pen, so it is destroyed first; a pen must not be deleted while
        // selected into a device context.
        winui::SelectGuard selectPen(dc.Get(), pen.Get());
        draw(dc.Get(), glyph, x);
        x += side;
    }
    return bitmap;
}
