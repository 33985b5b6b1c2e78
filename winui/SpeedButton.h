#pragma once
#include "winui/Control.h"

namespace winui {

// A flat tool button: a glyph above its caption, a raised edge while the mouse is over it, sunk while
// pressed. The glyph bitmap holds numGlyphs images side by side: the first for the enabled state, the second
// for the disabled one; its bottom-left pixel's colour is transparent. Tab reaches it, and then Space or Enter
// presses it, as they press a push button; a click leaves the focus where it was. Its Alt+letter works also
// while it is hidden.
class SpeedButton : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string caption{};
        // Bitmap resource ID; 0: none. The same picture drawn at 125, 150, 200 and 300 % has the ID plus
        // kGlyphStep, 2 * kGlyphStep, ...: each resolution takes the largest that its scale reaches.
        int glyph = 0;
        int numGlyphs = 2;
        bool flat = true;
        std::function<void()> onClick{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    SpeedButton(Control& parent, const Args& args);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    static constexpr int kGlyphStep = 1000;
    // Draws the glyph at a resolution.
    using GlyphMaker = std::function<UniqueBitmap(int dpi)>;
    // The glyph, drawn now and again whenever the button moves to another resolution.
    void SetGlyph(GlyphMaker make, int numGlyphs);
    // Runs OnClick when enabled.
    void Click();
    // One image of the glyph, as it is drawn above the caption.
    SIZE GlyphSize() const;
    // The bitmap resource id, or the one of its sizes that suits the resolution (Args::glyph).
    static UniqueBitmap GlyphResource(int id, int dpi);

    std::function<void()> OnClick;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnMnemonic(char letter) override;
    void OnDpiChanged(int oldDpi, int newDpi) override;

private:
    void Paint(HDC dc);
    void DrawGlyph(HDC dc, int x, int y);
    bool Inside(LPARAM lParam) const;

    std::string caption_;
    bool flat_;
    GlyphMaker makeGlyph_;
    UniqueBitmap glyph_;
    int numGlyphs_ = 1;
    bool hot_ = false;
    bool pressed_ = false;
};

} // namespace winui
