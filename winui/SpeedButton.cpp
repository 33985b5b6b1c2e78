/*
 * Draws a button from scratch and turns mouse, Space, Enter and Alt+letter input into calls of
 * Click. Two flags carry the state between messages: pressed_ for a press under way and hot_ for
 * the pointer being over the button. Paint shows it sunk only while both are set. The glyph comes
 * from a stored maker function, which runs again whenever the resolution changes.
 */
#include "winui/SpeedButton.h"
#include "winui/TextOut.h"
#include <windowsx.h>

namespace winui {

SpeedButton::SpeedButton(Control& parent, const Args& args)
    : OnClick(args.onClick), caption_(args.caption), flat_(args.flat) {
    CreateHandle(&parent, "winui.SpeedButton", caption_, WS_VISIBLE | WS_TABSTOP, 0, args.bounds, true);
    // Follows CreateHandle because SetGlyph asks for the button's resolution. The ID is captured
    // by value, as the maker is called again long after `args` is gone.
    if (args.glyph)
        SetGlyph([id = args.glyph](int dpi) { return GlyphResource(id, dpi); }, args.numGlyphs);
    ApplyCommon(args);
}

// The scales the pictures of the resources are drawn at, in percent, after the design's.
namespace {
// Must stay in ascending order, as GlyphResource keeps the last match. The position also fixes the
// ID: entry 0 is the ID plus kGlyphStep, entry 1 plus twice that.
constexpr int kGlyphScales[] = {125, 150, 200, 300};
} // namespace

// Compares in whole numbers to avoid rounding. Were kDesignDpi 96, a dpi of 144 would give 14400,
// which reaches 125 % (12000) and 150 % (14400) but not 200 % (19200). The choice is then id +
// 2000, or id + 1000 or id itself where the larger pictures are not in the resources.
UniqueBitmap SpeedButton::GlyphResource(int id, int dpi) {
    int chosen = id;
    for (std::size_t i = 0; i < std::size(kGlyphScales); ++i)
        if (dpi * 100 >= kGlyphScales[i] * kDesignDpi &&
            FindResourceW(nullptr, MAKEINTRESOURCEW(id + static_cast<int>(i + 1) * kGlyphStep),
                          reinterpret_cast<LPCWSTR>(RT_BITMAP)))
            chosen = id + static_cast<int>(i + 1) * kGlyphStep;
    return UniqueBitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(chosen),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void SpeedButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    SetText(caption);
    Invalidate();
}

void SpeedButton::SetGlyph(GlyphMaker make, int numGlyphs) {
    makeGlyph_ = std::move(make);
    // The maker is called at once, so it must not be empty.
    glyph_ = makeGlyph_(Dpi());
    // At least 1, since GlyphSize divides by it.
    numGlyphs_ = numGlyphs > 0 ? numGlyphs : 1;
    Invalidate();
}

void SpeedButton::OnDpiChanged(int, int newDpi) {
    if (makeGlyph_)
        glyph_ = makeGlyph_(newDpi);
}

void SpeedButton::Click() {
    if (Enabled() && OnClick)
        OnClick();
}

bool SpeedButton::OnMnemonic(char letter) {
    if (!letter || MnemonicOf(caption_) != letter || !Enabled())
        return false;
    Click();
    return true;
}

SIZE SpeedButton::GlyphSize() const {
    BITMAP bm{};
    // Without a bitmap the size is zero, which Paint takes as no glyph to draw.
    if (!glyph_.Valid() || !GetObjectA(glyph_.Get(), sizeof bm, &bm))
        return {0, 0};
    // A bitmap 32 wide with two images gives 16.
    return {bm.bmWidth / numGlyphs_, bm.bmHeight};
}

void SpeedButton::DrawGlyph(HDC dc, int x, int y) {
    SIZE size = GlyphSize();
    UniqueDc source(CreateCompatibleDC(dc));
    SelectGuard select(source.Get(), glyph_.Get());
    // A disabled button whose bitmap has only one image falls back to that image.
    int image = !Enabled() && numGlyphs_ > 1 ? 1 : 0;
    COLORREF transparent = GetPixel(source.Get(), 0, size.cy - 1);
    TransparentBlt(dc, x, y, size.cx, size.cy, source.Get(), image * size.cx, 0, size.cx, size.cy,
                   transparent);
}

void SpeedButton::Paint(HDC dc) {
    RECT r = ClientRect();
    PaintParentBackground(dc);
    // Dragging the pointer off a pressed button clears hot_, so it rises again to show that
    // letting go there does nothing.
    if (pressed_ && hot_)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (!flat_ || (hot_ && Enabled()))
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);

    SelectGuard font(dc, FontHandle());
    RECT textSize{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sizes the rectangle.
    DrawUtf8(dc, caption_, textSize, DT_SINGLELINE | DT_CALCRECT);
    SIZE glyph = GlyphSize();
    int spacing = glyph.cy && !caption_.empty() ? Scaled(2) : 0;
    // Glyph, gap and caption are centred as one block: in a height of 50, a glyph of 16, a gap of
    // 2 and a caption of 13 make 31, so the top is 9 and the caption starts at 27. A press shifts
    // it all by one pixel.
    int contentHeight = glyph.cy + spacing + (caption_.empty() ? 0 : textSize.bottom);
    int offset = pressed_ && hot_ ? 1 : 0;
    int top = (r.bottom - contentHeight) / 2 + offset;
    if (glyph.cx)
        DrawGlyph(dc, (r.right - glyph.cx) / 2 + offset, top);
    RECT text{r.left + offset, top + glyph.cy + spacing, r.right + offset, r.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawUtf8(dc, caption_, text, DT_SINGLELINE | DT_CENTER | DT_TOP);
    if (GetFocus() == Handle()) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

bool SpeedButton::Inside(LPARAM lParam) const {
    RECT r = ClientRect();
    // The signed macros matter: with the mouse captured, positions left of or above the button are
    // negative.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&r, p) != FALSE;
}

LRESULT SpeedButton::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PaintGuard paint(Handle());
        Paint(paint.dc());
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the background itself, so erasing first would only flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_GETDLGCODE:
        return DialogCodeTakingEnter(lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !(lParam & 0x40000000)) { // not a key held down
            // hot_ is set too, or the button would not look sunk with the pointer elsewhere.
            pressed_ = hot_ = true;
            Invalidate();
            return 0;
        }
        if (wParam == VK_RETURN) {
            Click();
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && pressed_) {
            pressed_ = hot_ = false;
            Invalidate();
            Click();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (Enabled()) {
            // Capture brings the release here even when it happens outside the button.
            SetCapture(Handle());
            pressed_ = hot_ = true;
            Invalidate();
        }
        return 0;
    case WM_MOUSEMOVE: {
        bool inside = Inside(lParam);
        if (!hot_ || inside != hot_) {
            if (!hot_) {
                // Windows reports a leave once per request, so it is asked for again each time the
                // pointer comes back.
                TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
                TrackMouseEvent(&tme);
            }
            hot_ = inside;
            Invalidate();
        }
        return Control::OnMessage(msg, wParam, lParam);
    }
    case WM_MOUSELEAVE:
        hot_ = false;
        Invalidate();
        return 0;
    case WM_LBUTTONUP: {
        // Worked out first, because pressed_ is cleared next and releasing the capture sends
        // WM_CAPTURECHANGED, which clears it too. Click comes last, so OnClick finds the button up
        // and the mouse free.
        bool clicked = pressed_ && Inside(lParam);
        pressed_ = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        Invalidate();
        if (clicked)
            Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture to another window abandons the press without a click.
        pressed_ = false;
        Invalidate();
        return 0;
    case WM_ENABLE:
        Invalidate();
        break;
    default:
        break;
    }
    return Control::OnMessage(msg, wParam, lParam);
}

} // namespace winui
