/*
 * Measures and paints a text, and passes mouse messages to a click tracker when a click callback
 * is set. One set of draw flags serves both measuring and painting, so an auto-sized label fits
 * the text as it is painted. A new caption, font or resolution therefore measures again. Painting
 * lays down the background, then the text, then the focus rectangle.
 */
#include "winui/Label.h"
#include "winui/TextOut.h"
#include <algorithm>

namespace winui {

Label::Label(Control& parent, const Args& args)
    : OnClick(args.onClick), caption_(args.caption), alignment_(args.alignment), autoSize_(args.autoSize),
      wordWrap_(args.wordWrap), showAccelChar_(args.showAccelChar) {
    if (args.color)
        brush_ = UniqueBrush(CreateSolidBrush(*args.color));
    CreateHandle(&parent, "winui.Label", caption_, WS_VISIBLE, 0, args.bounds, true);
    if (args.font)
        Control::SetFont(*args.font);
    ApplyCommon(args);
    // Measured only now, because the text's size depends on the font set above.
    if (autoSize_)
        AdjustSize();
}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    SetText(caption);
    if (autoSize_)
        AdjustSize();
    Invalidate();
}

void Label::SetFont(const Font& font) {
    Control::SetFont(font);
    if (autoSize_)
        AdjustSize();
    Invalidate();
}

void Label::OnDpiChanged(int, int) {
    // The font of the new resolution is not the old one scaled exactly: measure again.
    if (autoSize_)
        AdjustSize();
}

bool Label::OnMnemonic(char letter) {
    if (!showAccelChar_ || !letter || MnemonicOf(caption_) != letter || !Visible())
        return false;
    const HWND root = GetAncestor(Handle(), GA_ROOT);
    const HWND next = GetNextDlgTabItem(root, Handle(), FALSE);
    // The search goes round the window and can come back to the label itself when nothing else
    // takes the Tab key; the letter then counts as not handled.
    if (!next || next == Handle())
        return false;
    ::SetFocus(next);
    return true;
}

UINT Label::DrawFlags() const {
    UINT flags = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
    if (!showAccelChar_)
        flags |= DT_NOPREFIX;
    if (alignment_ == TextAlign::Center)
        flags |= DT_CENTER;
    else if (alignment_ == TextAlign::Right)
        flags |= DT_RIGHT;
    return flags;
}

void Label::AdjustSize() {
    WindowDc screen(Handle());
    SelectGuard font(screen.dc(), FontHandle());
    // When wrapping, the present width is the limit the lines break at. A single line needs no
    // limit: the measuring call widens the rectangle to the text.
    RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
    // An empty label keeps the height of a line.
    DrawUtf8(screen.dc(), caption_.empty() ? " " : caption_, r, DrawFlags() | DT_CALCRECT);
    SetSize(r.right - r.left, r.bottom - r.top);
}

void Label::Paint(HDC dc) {
    RECT r = ClientRect();
    if (brush_.Valid())
        FillRect(dc, &r, brush_.Get());
    else
        PaintParentBackground(dc);
    SelectGuard font(dc, FontHandle());
    // Keeps the text from painting boxes over the background just drawn.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? FontColor() : GetSysColor(COLOR_GRAYTEXT));
    DrawUtf8(dc, caption_, r, DrawFlags());
    if (GetFocus() == Handle()) {
        const RECT text = TextRect(dc);
        DrawFocusRect(dc, &text);
    }
}

RECT Label::TextRect(HDC dc) const {
    const RECT client = ClientRect();
    RECT text{0, 0, client.right, 0};
    DrawUtf8(dc, caption_.empty() ? " " : caption_, text, DrawFlags() | DT_CALCRECT);
    const int width = text.right - text.left;
    // Only the measured width is used and the position is worked out here: a text 40 wide in a
    // client area of 100 starts at 30 when centred and at 60 when right-aligned.
    const int left = alignment_ == TextAlign::Center  ? (client.right - width) / 2
                     : alignment_ == TextAlign::Right ? client.right - width
                                                      : 0;
    return {left, 0, left + width, std::min<LONG>(text.bottom, client.bottom)};
}

LRESULT Label::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tracker goes first; a message it takes never reaches the switch.
    if (OnClick && clicks_.OnMessage(Handle(), msg, lParam, OnClick))
        return 0;
    switch (msg) {
    case WM_PAINT: {
        PaintGuard paint(Handle());
        Paint(paint.dc());
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erasing as done, since Paint covers the whole client area itself; erasing
        // first would flicker.
        return 1;
    case WM_NCHITTEST:
        // Clicks reach the label only when it acts on them; otherwise they go to what lies below.
        return OnClick || GetPopupMenu() || ShowHint() ? HTCLIENT : HTTRANSPARENT;
    default:
        return Control::OnMessage(msg, wParam, lParam);
    }
}

} // namespace winui
