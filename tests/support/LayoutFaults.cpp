/*
 * Collects, as readable messages, the places where a window's controls do not fit: a child running
 * out of its parent, siblings overlapping, or a text larger than the control that draws it.
 * CheckChildren looks at the position of a parent's visible children and passes each to
 * CheckControl, which picks a text check by window class and goes back into CheckChildren for
 * containers. The text checks measure with the control's own font through Measure, and most
 * compare the result in Fits. One vector of messages is handed down through the whole walk.
 */
#include "tests/support/LayoutFaults.h"
#include "winui/Label.h"
#include "winui/SpeedButton.h"
#include "platform/Utf16.h"
#include <commctrl.h>
#include <algorithm>

namespace {

// A name longer than 63 characters is cut, and a failed call leaves the buffer empty, so the
// result is a terminated string either way.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = L"";
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    // The extra character is for the terminator, which GetWindowTextW counts in its buffer size.
    // The second resize cuts the string to the characters really copied and so drops it again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text as drawn when '&' marks an access key: the marks gone, "&&" one '&'.
std::wstring Shown(const std::wstring& text) {
    // At a mark the loop steps on and adds the next character whatever it is, so "Save && E&xit"
    // becomes "Save & Exit". A single '&' at the very end has nothing to mark and stays.
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::string Name(HWND hwnd) {
    return platform::Utf8FromUtf16(ClassOf(hwnd) + L" \"" + TextOf(hwnd) + L"\"");
}

std::string Where(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height.
SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// Measures in the font the control draws with (WM_GETFONT), in a DC of the control's.
class Measure {
public:
    // A control that answers WM_GETFONT with null draws in the system font; SelectObject then
    // changes nothing and the DC keeps the font it came with.
    explicit Measure(HWND hwnd)
        : hwnd_(hwnd), dc_(GetDC(hwnd)),
          previous_(SelectObject(dc_, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)))) {}
    ~Measure() {
        // The control's font is taken out of the DC before the DC goes back; the font belongs to
        // the control and is not deleted here.
        SelectObject(dc_, previous_);
        ReleaseDC(hwnd_, dc_);
    }
    // A copy would release the same DC twice.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    SIZE Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        // Windows reports no height for an empty string; a line's height is used instead, so an
        // empty caption still has to have room for a line.
        if (text.empty())
            size.cy = LineHeight();
        return size;
    }
    // Lines broken at words within width, as a word-wrapping label draws them.
    SIZE Wrapped(const std::wstring& text, int width, bool prefix) const {
        // DT_CALCRECT only measures: the bottom grows with the number of lines, and the right edge
        // moves out when a single word is wider than the given width, so such a word shows up as
        // too wide.
        RECT r{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_WORDBREAK | DT_CALCRECT | (prefix ? 0 : DT_NOPREFIX));
        return {r.right, r.bottom};
    }
    int LineHeight() const {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }

private:
    HWND hwnd_;
    // Must stay above previous_, whose initialiser selects the font into this DC.
    HDC dc_;
    HGDIOBJ previous_;
};

int Scaled(HWND hwnd, int length) {
    return winui::ScaledTo(length, winui::DpiOf(hwnd));
}

// The room is the total for both sides, not for one. With a client area of 75x23 and room of 8x4,
// a text of 67x19 just fits, while one 68 wide is reported as needing 76.
void Fits(std::vector<std::string>& faults, HWND hwnd, SIZE text, SIZE room, const char* what) {
    const SIZE box = ClientSize(hwnd);
    if (text.cx <= box.cx - room.cx && text.cy <= box.cy - room.cy)
        return;
    faults.push_back(Name(hwnd) + ": " + what + " " + std::to_string(text.cx) + "x" +
                     std::to_string(text.cy) + " needs " + std::to_string(text.cx + room.cx) + "x" +
                     std::to_string(text.cy + room.cy) + ", has " + std::to_string(box.cx) + "x" +
                     std::to_string(box.cy));
}

// The room around a button's text: a push button's edges and focus frame, a check box's box and gap.
void CheckButton(std::vector<std::string>& faults, HWND hwnd) {
    const Measure measure(hwnd);
    const SIZE text = measure.Extent(Shown(TextOf(hwnd)));
    // The button's kind is a number in the low bits of the style, so the other flags have to be
    // masked off before comparing.
    switch (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        Fits(faults, hwnd, text, {Scaled(hwnd, 8), Scaled(hwnd, 4)}, "caption");
        break;
    case BS_GROUPBOX:
        Fits(faults, hwnd, text, {Scaled(hwnd, 16), 0}, "title");
        break;
    default: // check boxes and radio buttons
        Fits(faults, hwnd, text, {Scaled(hwnd, 13 + 4), 0}, "caption");
        break;
    }
}

void CheckLabel(std::vector<std::string>& faults, HWND hwnd) {
    const Measure measure(hwnd);
    // Null for a plain Static, which is then treated as showing access keys and not wrapping.
    const auto* label = dynamic_cast<winui::Label*>(winui::Control::FromHandle(hwnd));
    const bool prefix = !label || label->ShowsAccelChar();
    const std::wstring text = prefix ? Shown(TextOf(hwnd)) : TextOf(hwnd);
    // DrawTextW takes the access key marks out itself, so the wrapped case passes the raw text
    // when marks are on; stripping it first would turn "&&" into a mark and lose the '&'.
    if (label && label->WordWrap())
        Fits(faults, hwnd, measure.Wrapped(prefix ? TextOf(hwnd) : text, ClientSize(hwnd).cx, prefix), {0, 0},
             "wrapped text");
    else
        Fits(faults, hwnd, measure.Extent(text), {0, 0}, "text");
}

void CheckSpeedButton(std::vector<std::string>& faults, HWND hwnd) {
    const Measure measure(hwnd);
    const auto* button = dynamic_cast<winui::SpeedButton*>(winui::Control::FromHandle(hwnd));
    const SIZE glyph = button ? button->GlyphSize() : SIZE{};
    const std::wstring caption = Shown(TextOf(hwnd));
    // Extent gives an empty text the height of a line, so a button with only a picture has to skip
    // it or it would seem to need room for a caption.
    const SIZE text = caption.empty() ? SIZE{} : measure.Extent(caption);
    const int spacing = glyph.cy && !caption.empty() ? Scaled(hwnd, 2) : 0;
    // The picture stands above the caption: widths compete, heights add up. A 16x16 picture over a
    // 30x13 caption with spacing 2 makes 30x31.
    const SIZE content{std::max(text.cx, glyph.cx), glyph.cy + spacing + text.cy};
    Fits(faults, hwnd, content, {2, 2}, "picture and caption");
}

// A line of text in an editor or a combo box's field.
void CheckLine(std::vector<std::string>& faults, HWND hwnd) {
    const Measure measure(hwnd);
    // A combo box's client area is more than its text field, so the field's own rectangle is asked
    // for.
    if (ClassOf(hwnd) == L"ComboBox") {
        COMBOBOXINFO info{.cbSize = sizeof(COMBOBOXINFO)};
        GetComboBoxInfo(hwnd, &info);
        const int height = info.rcItem.bottom - info.rcItem.top;
        if (height < measure.LineHeight())
            faults.push_back(Name(hwnd) + ": a line " + std::to_string(measure.LineHeight()) +
                             " high, the field " + std::to_string(height));
        return;
    }
    // The width is left at 0 because only the height of a line matters here, not how long the
    // present text is.
    Fits(faults, hwnd, {0, measure.LineHeight()}, {0, 0}, "a line");
}

// Each column's title within its column, with the header's margins.
void CheckColumns(std::vector<std::string>& faults, HWND list) {
    // Null when the list has no header, and then there are no titles to check.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (!header)
        return;
    const Measure measure(header);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t title[128] = L"";
        HDITEMW item{.mask = HDI_TEXT | HDI_WIDTH, .pszText = title, .cchTextMax = 128};
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const SIZE text = measure.Extent(title);
        // Font and scale come from the header, which draws the titles, while the message names the
        // list. The 12 is for both margins together.
        if (text.cx + Scaled(header, 12) > item.cxy)
            faults.push_back(Name(list) + ": column \"" + platform::Utf8FromUtf16(title) + "\" " +
                             std::to_string(text.cx) + " wide in " + std::to_string(item.cxy));
    }
}

RECT ScreenRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Needed because CheckControl and CheckChildren call each other.
void CheckChildren(std::vector<std::string>& faults, HWND parent);

// A class not named here gets no text check, but CheckChildren has already looked at its position.
void CheckControl(std::vector<std::string>& faults, HWND hwnd) {
    const std::wstring kind = ClassOf(hwnd);
    if (kind == L"Button")
        CheckButton(faults, hwnd);
    else if (kind == L"winui.Label" || kind == L"Static")
        CheckLabel(faults, hwnd);
    else if (kind == L"winui.SpeedButton")
        CheckSpeedButton(faults, hwnd);
    else if (kind == L"Edit" || kind == L"ComboBox")
        CheckLine(faults, hwnd);
    else if (kind == L"SysListView32")
        CheckColumns(faults, hwnd);
    // Into the containers of ours and the pages of a tab control; a system control's parts are its own.
    if (kind.starts_with(L"winui.") || kind == L"SysTabControl32")
        CheckChildren(faults, hwnd);
}

void CheckChildren(std::vector<std::string>& faults, HWND parent) {
    // From the top of the order down; one that a sibling above covers whole is not seen (the card's about
    // texts under its picture).
    std::vector<HWND> shown;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT goes down from there, so shown holds only
    // siblings above the current one.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Reads the child's own style bit; IsWindowVisible would also require every ancestor to be
        // visible.
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        const RECT own = ScreenRect(child);
        // One sibling has to cover the child completely; several covering it between them do not
        // count. A covered child is left out of all the checks below, along with its own children.
        const bool covered = std::any_of(shown.begin(), shown.end(), [&own](HWND above) {
            const RECT over = ScreenRect(above);
            RECT common{};
            IntersectRect(&common, &own, &over);
            return EqualRect(&common, &own) != FALSE;
        });
        if (!covered)
            shown.push_back(child);
    }
    RECT client{};
    GetClientRect(parent, &client);
    // Brings the parent's client area into screen coordinates, to match ScreenRect; the 2 stands
    // for the rectangle's two corner points.
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const RECT own = ScreenRect(shown[i]);
        RECT inside{};
        IntersectRect(&inside, &own, &client);
        // Empty rectangles are let through because IntersectRect returns zeros for them, which
        // would look like a child outside its parent.
        if (!EqualRect(&inside, &own) && !IsRectEmpty(&own))
            faults.push_back(Name(shown[i]) + " at " + Where(own) + " runs out of " + Name(parent) + " at " +
                             Where(client));
        // Starting after i reports a pair once. Siblings that only touch are no overlap, as
        // IntersectRect needs a common area.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const RECT other = ScreenRect(shown[j]);
            RECT common{};
            if (IntersectRect(&common, &own, &other))
                faults.push_back(Name(shown[i]) + " overlaps " + Name(shown[j]));
        }
        CheckControl(faults, shown[i]);
    }
}

} // namespace

// An empty result means no fault was found. The window's own title is not measured, only what lies
// inside its client area.
std::vector<std::string> LayoutFaults(HWND window) {
    std::vector<std::string> faults;
    CheckChildren(faults, window);
    return faults;
}
