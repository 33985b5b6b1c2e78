#pragma once
#include "winui/ClickTracker.h"
#include "winui/Control.h"
#include <optional>

namespace winui {

enum class TextAlign { Left, Center, Right };

// Static text in a font and colour of its own, drawn over its parent's background (a picture's
// too) unless it has a colour. With autoSize it takes the size of its text, keeping its left and top.
class Label : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string caption{};
        std::optional<Font> font{};
        TextAlign alignment = TextAlign::Left;
        bool autoSize = true;
        bool wordWrap = false;
        bool showAccelChar = true; // '&' underlines the next letter
        std::optional<COLORREF> color{};
        std::function<void()> onClick{};
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Label(Control& parent, const Args& args);

    const std::string& Caption() const { return caption_; }
    bool WordWrap() const { return wordWrap_; }
    // '&' underlines the next letter, which is then the label's access key.
    bool ShowsAccelChar() const { return showAccelChar_; }
    void SetCaption(const std::string& caption);
    void SetFont(const Font& font);
    // Sizes the label to its text.
    void AdjustSize();

    std::function<void()> OnClick;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Alt and the letter underlined: the keyboard goes to the control after the label, as a dialog's labels do.
    bool OnMnemonic(char letter) override;
    void OnDpiChanged(int oldDpi, int newDpi) override;

private:
    UINT DrawFlags() const;
    // Where the text lies in the label, in the font selected into dc.
    RECT TextRect(HDC dc) const;
    // A label that holds the focus (a link's) shows it round its text.
    void Paint(HDC dc);

    std::string caption_;
    TextAlign alignment_;
    bool autoSize_, wordWrap_, showAccelChar_;
    ClickTracker clicks_;
    UniqueBrush brush_;
};

} // namespace winui
