#pragma once
#include <windows.h>
#include <string>

namespace winui {

// The tooltip window of one form: each control with a shown hint is one tool, known by its HWND.
// The form's message loop hands it the mouse messages (Relay), so that a disabled control, which
// the system gives no mouse messages, shows its hint too. No hint shows while the mouse is held by
// a window (a press, a dropped-down list) or while another window lies under the pointer.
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
    // A mouse message of the owner form's windows.
    void Relay(const MSG& msg);
    // Hides the hint shown now, if any; moving the mouse onto a tool shows it again.
    void Pop();
    // No hint shows while held, as while a list is dropped down over the form.
    void Hold(bool held);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    // The tooltip has a tool for the control: the control shows a hint.
    bool HasTool(HWND control) const;
    // The control whose hint belongs at a point on the screen, disabled ones included, or nullptr.
    HWND ToolAt(POINT screen) const;

    HWND owner_;
    HWND hwnd_;
    bool held_ = false;
};

} // namespace winui
