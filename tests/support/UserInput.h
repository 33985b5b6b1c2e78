#pragma once
#include "platform/Utf16.h"
#include "tests/support/WhenShown.h"
#include "winui/Application.h"
#include <windows.h>
#include <algorithm>
#include <initializer_list>
#include <vector>

// Mouse and keyboard input as a user makes it: the system's own pointer and buttons through SendInput, so
// that the system decides which window each press and release reaches, as it does for a real mouse. SendInput
// puts the input into the queue before it returns; every call handles the messages the input brings before it
// returns.
namespace user {

// Handles the messages waiting and those their handling brings, until none is left.
inline void Settle() {
    winui::app().ProcessMessages();
}

// Handles messages as they come until the condition holds, for at most the milliseconds given (a bound for a
// hang); whether it held.
template <typename Condition> bool SettleUntil(Condition holds, DWORD milliseconds = kHangMs) {
    const DWORD end = GetTickCount() + milliseconds;
    for (Settle(); !holds(); Settle()) {
        const LONG left = static_cast<LONG>(end - GetTickCount());
        if (left <= 0)
            return false;
        // Some states come without a message (another process's window): looked at again now and then.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<LONG>(left, 20), QS_ALLINPUT);
    }
    return true;
}

inline void Send(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
    Settle();
}

// Moves the pointer to a point of the window's client area, and waits until the system has it
// there: Wine hears back of each pointer move from X later, and a late echo of an earlier one
// must not place the next press, so the move is made again until the pointer stays there.
inline bool MoveTo(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    const auto there = [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == at.x && now.y == at.y;
    };
    for (const DWORD end = GetTickCount() + kHangMs; static_cast<LONG>(end - GetTickCount()) > 0;) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        if (SettleUntil(there, 50))
            return true;
    }
    return false;
}

// A press or a release of the left button, and the messages handled until this thread has taken it in (its
// button state is the new one): on a busy machine Wine may queue the input after Send has handled what was there.
inline void Button(DWORD flags, bool down) {
    Send(flags);
    SettleUntil([down] { return (GetKeyState(VK_LBUTTON) < 0) == down; });
}
inline void Press() {
    Button(MOUSEEVENTF_LEFTDOWN, true);
}
inline void Release() {
    Button(MOUSEEVENTF_LEFTUP, false);
}
inline void Click(HWND window, int x, int y) {
    MoveTo(window, x, y);
    Press();
    Release();
}
// Presses over one point and releases over another, as a hand that slips does.
inline void Drag(HWND from, POINT start, HWND to, POINT end) {
    MoveTo(from, start.x, start.y);
    Press();
    MoveTo(to, end.x, end.y);
    Release();
}
// Press and release go in together, as from a quick hand: a list view follows a press in a loop of
// its own until the release comes.
inline void RightClick(HWND window, int x, int y) {
    MoveTo(window, x, y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, inputs, sizeof(INPUT));
    Settle();
}

// Clicks the close box of a window's caption, found by asking the window what each point of its top right
// corner is; false when it has none. Press and release go in together: the system follows a press on the box in
// a loop of its own.
inline bool ClickCloseBox(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT box{frame.right, frame.bottom, frame.left, frame.top};
    for (int y = frame.top; y < frame.top + 64 && y < frame.bottom; ++y)
        for (int x = frame.right - 1; x >= frame.right - 96 && x >= frame.left; --x)
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                       std::max<LONG>(box.bottom, y)};
    if (box.left > box.right)
        return false;
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ScreenToClient(window, &middle);
    MoveTo(window, middle.x, middle.y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    return true;
}

// Presses the keys in order and lets them go in the reverse order: {VK_CONTROL, 'Z'} is Ctrl+Z.
// They go to the window with the focus, as typed keys do. This one leaves the messages to whoever
// handles them next (a menu that is up, for instance).
inline void SendKeys(std::initializer_list<WORD> chord) {
    std::vector<INPUT> inputs;
    for (WORD key : chord) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        inputs.push_back(down);
    }
    for (auto key = std::rbegin(chord); key != std::rend(chord); ++key) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *key;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
inline void Keys(std::initializer_list<WORD> chord) {
    SendKeys(chord);
    Settle();
}

// UTF-8 text in any script typed into the window with the focus as an input method types it: each UTF-16 unit
// a key of its own (VK_PACKET), which the window gets as WM_CHAR.
inline void TypeText(const std::string& utf8) {
    std::vector<INPUT> keys;
    for (const wchar_t unit : platform::Utf16FromUtf8(utf8))
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = static_cast<WORD>(unit);
            key.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(key);
        }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    Settle();
}

// Right-clicks the point and chooses the item of the popup menu that comes up by typing its letter once the
// menu is up; whether the menu came, took the letter and went. A menu still up at the guard is ended (what
// the item opened, a dialog, may take its time).
inline bool RightClickAndChoose(HWND window, int x, int y, WORD letter) {
    WhenShown menu(MenuShown, [letter](HWND) { SendKeys({letter}); });
    bool ended = false;
    HangGuard guard([&] {
        ended = MenuShown() != nullptr;
        if (ended)
            EndMenu();
    });
    RightClick(window, x, y);
    const bool gone = SettleUntil([&] { return menu.Taken() && !MenuShown(); });
    return gone && !ended;
}

} // namespace user
