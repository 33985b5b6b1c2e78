#pragma once
#include <windows.h>
#include <string>

namespace winui {

// The tooltip window of one form: each control with a shown hint is one tool, known by its HWND.
class Tooltip {
public:
    explicit Tooltip(HWND owner);
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;
    ~Tooltip();

    // Shows text over the control while shown is true; removes the tool otherwise.
    void Set(HWND control, const std::string& text, bool shown);
    // The text the tooltip holds for the control; empty when it has no tool.
    std::string TextOf(HWND control) const;
    HWND Handle() const { return hwnd_; }

private:
    HWND owner_;
    HWND hwnd_;
};

} // namespace winui
