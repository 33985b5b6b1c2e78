#include "directory/search/SearchGlyphs.h"
#include "winui/Dpi.h"
#include <iterator>

namespace {

constexpr int kSide = 16; // at 96 dpi: 20, 24, 32 and 48 at 125, 150, 200 and 300 %
constexpr COLORREF background = RGB(255, 0, 255);
constexpr COLORREF disabledInk = RGB(128, 128, 128);

// Coordinates of the 16 by 16 design at a resolution, in the image whose left edge is at x: each size is
// drawn at its own scale, sharp, not a small picture stretched.
struct Grid {
    int x, dpi;
    int operator()(int length) const { return winui::ScaledTo(length, dpi); }
    POINT at(int px, int py) const { return {x + (*this)(px), (*this)(py)}; }
    void line(HDC dc, POINT from, POINT to) const {
        const POINT a = at(from.x, from.y), b = at(to.x, to.y);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
};

// Draws one image, in the pen and brush selected.
void draw(HDC dc, SearchGlyph glyph, const Grid& g) {
    switch (glyph) {
    case SearchGlyph::Reset: { // a funnel: the filter taken away
        POINT funnel[] = {g.at(2, 2), g.at(13, 2), g.at(9, 8), g.at(9, 13), g.at(6, 13), g.at(6, 8)};
        Polygon(dc, funnel, static_cast<int>(std::size(funnel)));
        break;
    }
    case SearchGlyph::Find: { // a magnifying glass
        const POINT from = g.at(2, 2), to = g.at(11, 11);
        Ellipse(dc, from.x, from.y, to.x, to.y);
        g.line(dc, {9, 9}, {14, 14});
        break;
    }
    case SearchGlyph::DeleteCriteria: // a cross
        g.line(dc, {3, 3}, {13, 13});
        g.line(dc, {12, 3}, {2, 13});
        break;
    case SearchGlyph::AddCriteria: // a plus
        g.line(dc, {8, 2}, {8, 14});
        g.line(dc, {2, 8}, {14, 8});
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

winui::UniqueBitmap MakeSearchGlyph(SearchGlyph glyph, int dpi) {
    const int side = winui::ScaledTo(kSide, dpi);
    winui::WindowDc screen(nullptr);
    winui::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.dc(), 2 * side, side));
    winui::UniqueDc dc(CreateCompatibleDC(screen.dc()));
    winui::SelectGuard selectBitmap(dc.Get(), bitmap.Get());
    winui::UniqueBrush fill(CreateSolidBrush(background));
    RECT all{0, 0, 2 * side, side};
    FillRect(dc.Get(), &all, fill.Get());
    winui::SelectGuard hollow(dc.Get(), GetStockObject(NULL_BRUSH));
    int x = 0;
    for (COLORREF colour : {ink(glyph), disabledInk}) {
        winui::UniquePen pen(CreatePen(PS_SOLID, winui::ScaledTo(2, dpi), colour));
        winui::SelectGuard selectPen(dc.Get(), pen.Get());
        draw(dc.Get(), glyph, {x, dpi});
        x += side;
    }
    return bitmap;
}
