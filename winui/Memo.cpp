/*
 * Builds a multi-line edit box on top of Edit and converts between its single text and a list of
 * lines. Both directions use CR LF as the break; an empty text reads back as no lines, so a list
 * of one empty line comes back empty.
 */
#include "winui/Memo.h"

namespace winui {
namespace {

// Without word wrap the text scrolls sideways, and the horizontal bar comes only if scroll bars
// are wanted.
DWORD styleOf(const Memo::Args& a) {
    DWORD style = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    if (a.scrollBars)
        style |= WS_VSCROLL;
    if (!a.wordWrap)
        style |= ES_AUTOHSCROLL | (a.scrollBars ? WS_HSCROLL : 0);
    return style;
}

Edit::Args editArgs(const Memo::Args& a) {
    return {.bounds = a.bounds,
            .align = a.align,
            .readOnly = a.readOnly,
            .hint = a.hint,
            .showHint = a.showHint,
            .visible = a.visible,
            .enabled = a.enabled};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

Memo::Memo(Control& parent, const Args& args) : Edit(parent, editArgs(args), styleOf(args)) {
    SetLines(args.lines);
}

std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    std::string text = Text();
    if (text.empty())
        return lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        // After the last break end is npos, and the huge count makes substr take all that is left:
        // "a\r\n" gives "a" and an empty line.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    SetText(joined(lines));
}

void Memo::CopyToClipboard() {
    SendMessageA(Handle(), WM_COPY, 0, 0);
}

} // namespace winui
