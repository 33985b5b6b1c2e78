#pragma once
#include "winui/Edit.h"
#include <vector>

namespace winui {

// A multi-line edit box whose text is a list of lines.
class Memo : public Edit {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::vector<std::string> lines{};
        bool readOnly = false;
        bool scrollBars = true;
        bool wordWrap = true;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    Memo(Control& parent, const Args& args);

    std::vector<std::string> Lines() const;
    // The lines joined by line breaks: n lines are n - 1 breaks, so empty lines at either end stay.
    void SetLines(const std::vector<std::string>& lines);
    void Clear() { SetText({}); }
    // Copies the selection to the clipboard.
    void CopyToClipboard();
};

} // namespace winui
