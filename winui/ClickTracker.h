#pragma once
#include <windows.h>
#include <functional>

namespace winui {

// A click is the left button pressed and then released over the same window. The window takes
// the mouse while the button is down, so a press that began elsewhere never ends in a click here,
// and a press here that ends over another window clicks nothing.
class ClickTracker {
public:
    // Follows the mouse messages of a window that clicks; true when the message was one of them.
    bool OnMessage(HWND hwnd, UINT msg, LPARAM lParam, const std::function<void()>& onClick);

private:
    bool pressed_ = false;
};

} // namespace winui
