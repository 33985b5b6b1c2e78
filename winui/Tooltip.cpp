/*
 * Keeps one tooltip window for all the hints of an owner window, each registered under its
 * control's handle. Mouse messages come in through Relay, which uses ToolAt to find the hinted
 * control under the pointer and passes the message on as if sent to it. The subclass procedure
 * answers the tooltip's own question with the same ToolAt, so the two cannot disagree.
 */
#include "winui/Tooltip.h"
#include "platform/Utf16.h"
#include <commctrl.h>

namespace winui {
namespace {

const UINT_PTR kSubclassId = 1;

// The version 5 size: common controls before version 6 refuse the larger structure.
TOOLINFOW toolFor(HWND owner, HWND control) {
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // uId holds a window handle rather than a number. Together with the owner it identifies the
    // tool, so each message must fill both in the same way.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    return ti;
}

} // namespace

Tooltip::Tooltip(HWND owner)
    : owner_(owner), hwnd_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                           nullptr, GetModuleHandleW(nullptr), nullptr)) {
    // Setting a maximum width also lets the tooltip break long text into lines.
    SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
    SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

Tooltip::~Tooltip() {
    // The tooltip is an owned window, which Windows destroys along with its owner, so it may be
    // gone already.
    if (IsWindow(hwnd_)) {
        RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
        DestroyWindow(hwnd_);
    }
}

void Tooltip::Set(HWND control, const std::string& text, bool shown) {
    TOOLINFOW ti = toolFor(owner_, control);
    // Removing first makes Set replace an earlier hint instead of adding a second one; for a
    // control without a hint it does nothing.
    SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    if (!shown)
        return;
    std::wstring wide = platform::Utf16FromUtf8(text);
    ti.lpszText = wide.data(); // read, and copied into the tooltip
    SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

bool Tooltip::HasTool(HWND control) const {
    TOOLINFOW ti = toolFor(owner_, control);
    return SendMessageW(hwnd_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

std::string Tooltip::TextOf(HWND control) const {
    if (!HasTool(control))
        return {};
    TOOLINFOW ti = toolFor(owner_, control);
    wchar_t buffer[512] = L"";
    ti.lpszText = buffer;
    SendMessageW(hwnd_, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&ti));
    return platform::Utf8FromUtf16(buffer);
}

HWND Tooltip::ToolAt(POINT screen) const {
    if (held_ || GetCapture())
        return nullptr;
    HWND top = WindowFromPoint(screen);
    // Another window lying over the owner hides its hints.
    if (!top || GetAncestor(top, GA_ROOT) != owner_)
        return nullptr;
    // The system leaves disabled windows out of WindowFromPoint; the deepest child at the point keeps them.
    HWND at = owner_;
    for (;;) {
        // Starts from screen coordinates at each level, because every child has its own client
        // origin.
        POINT inside = screen;
        ScreenToClient(at, &inside);
        HWND child = ChildWindowFromPointEx(at, inside, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == at)
            break;
        at = child;
    }
    // Climbs from the deepest child, so the nearest hinted window wins. The owner is the last one
    // tried.
    for (; at; at = at == owner_ ? nullptr : GetParent(at))
        if (HasTool(at))
            return at;
    return nullptr;
}

void Tooltip::Relay(const MSG& msg) {
    HWND tool = ToolAt(msg.pt);
    if (!tool) {
        Pop();
        return;
    }
    MSG relayed = msg;
    // The pointer may be over a child of the tool, or the message may have gone to the parent of a
    // disabled control, so both the window and the position are rewritten for the tool.
    relayed.hwnd = tool;
    POINT at = msg.pt;
    ScreenToClient(tool, &at);
    relayed.lParam = MAKELPARAM(at.x, at.y);
    SendMessageA(hwnd_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Tooltip::Pop() {
    SendMessageA(hwnd_, TTM_POP, 0, 0);
}

void Tooltip::Hold(bool held) {
    // Set before Pop, so ToolAt already answers null if the tooltip asks again.
    held_ = held;
    if (held)
        Pop();
}

// The tooltip asks which window lies under the pointer before it shows a hint and while it shows
// one; the answer is the control Relay would name.
LRESULT CALLBACK Tooltip::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
    if (msg == TTM_WINDOWFROMPOINT && lParam)
        return reinterpret_cast<LRESULT>(
            reinterpret_cast<Tooltip*>(data)->ToolAt(*reinterpret_cast<POINT*>(lParam)));
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace winui
