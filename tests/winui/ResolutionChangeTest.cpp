// A form moved to a screen of another resolution (WM_DPICHANGED, as Windows sends it to a per-monitor aware
// program): its controls, fonts, glyphs and columns follow, and the form takes the rectangle Windows
// suggests.
#include "winui/Application.h"
#include "winui/Edit.h"
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/ListGrid.h"
#include "winui/Panel.h"
#include "winui/SpeedButton.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

LONG FontHeight(HFONT font) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    return lf.lfHeight;
}

RECT BoundsOf(const Control& control) {
    return {control.Left(), control.Top(), control.Left() + control.Width(),
            control.Top() + control.Height()};
}

// A square glyph of the resolution's size, the way the program's own are made.
UniqueBitmap Square(int dpi) {
    const int side = ScaledTo(16, dpi);
    WindowDc screen(nullptr);
    return UniqueBitmap(CreateCompatibleBitmap(screen.dc(), side, side));
}

TEST(ResolutionChangeTest, TheFormsControlsFontsGlyphsAndColumnsFollowANewResolution) {
    app().Initialize();
    const int from = DpiOf(nullptr), to = from * 3 / 2;
    Form form({.caption = "Moved", .bounds = {100, 50, 400, 300}, .minClientSize = {200, 100}});
    Panel top(form, {.bounds = {0, 0, 0, 40}, .align = Align::Top});
    Label name(top, {.bounds = {8, 12, 0, 0}, .caption = "Last Name:"});
    Edit edit(top, {.bounds = {90, 8, 160, 21}});
    Label title(form, {.bounds = {8, 60, 0, 0}, .caption = "Title", .font = Font{.size = 14, .bold = true}});
    SpeedButton button(form, {.bounds = {300, 50, 60, 40}, .caption = "Go"});
    button.SetGlyph(Square, 1);
    ListGrid grid(form, {.bounds = {8, 100, 300, 150}});
    grid.SetColumns({{"Name", grid.Scaled(120)}});
    form.Show();
    app().ProcessMessages();

    const RECT editBefore = BoundsOf(edit);
    const LONG nameFont = FontHeight(name.FontHandle());
    const SIZE least = form.MinClientSize();
    const int column = grid.ColumnWidth(0);
    RECT suggested{150, 80, 150 + form.Width() * 3 / 2, 80 + form.Height() * 3 / 2};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    app().ProcessMessages();

    EXPECT_EQ(form.FormDpi(), to);
    RECT now{};
    GetWindowRect(form.Handle(), &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    const RECT editAfter = BoundsOf(edit);
    EXPECT_EQ(editAfter.left, MulDiv(editBefore.left, to, from));
    EXPECT_EQ(editAfter.top, MulDiv(editBefore.top, to, from));
    EXPECT_EQ(editAfter.right - editAfter.left, MulDiv(editBefore.right - editBefore.left, to, from));
    EXPECT_EQ(top.Height(), MulDiv(40, to, kDesignDpi));
    // The fonts are made again at the new resolution, the message font's and one of a size in points; a label
    // sized to its text is measured again.
    EXPECT_EQ(FontHeight(name.FontHandle()), MulDiv(nameFont, to, from));
    EXPECT_EQ(FontHeight(title.FontHandle()), -MulDiv(14, to, 72));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)), edit.FontHandle());
    {
        WindowDc dc(title.Handle());
        SelectGuard font(dc.dc(), title.FontHandle());
        SIZE text{};
        GetTextExtentPoint32W(dc.dc(), L"Title", 5, &text);
        EXPECT_EQ(title.Width(), text.cx);
    }
    EXPECT_EQ(button.GlyphSize().cx, ScaledTo(16, to));
    EXPECT_EQ(grid.ColumnWidth(0), MulDiv(column, to, from));
    EXPECT_EQ(form.MinClientSize().cx, MulDiv(least.cx, to, from));
    EXPECT_EQ(form.MinClientSize().cy, MulDiv(least.cy, to, from));
}

} // namespace
