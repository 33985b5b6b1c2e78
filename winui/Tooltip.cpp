#include "winui/Tooltip.h"
#include <commctrl.h>

namespace winui {
namespace {

// The version 5 size: common controls before version 6 refuse the larger structure.
TOOLINFOA toolFor(HWND owner, HWND control) {
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    return ti;
}

} // namespace

Tooltip::Tooltip(HWND owner)
    : owner_(owner), hwnd_(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                           nullptr, GetModuleHandleA(nullptr), nullptr)) {
    SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
}

Tooltip::~Tooltip() {
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

void Tooltip::Set(HWND control, const std::string& text, bool shown) {
    TOOLINFOA ti = toolFor(owner_, control);
    SendMessageA(hwnd_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    if (!shown)
        return;
    std::string copy = text;
    ti.lpszText = copy.data();
    SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

std::string Tooltip::TextOf(HWND control) const {
    TOOLINFOA ti = toolFor(owner_, control);
    if (!SendMessageA(hwnd_, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)))
        return {};
    char buffer[512] = "";
    ti.lpszText = buffer;
    SendMessageA(hwnd_, TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
    return buffer;
}

} // namespace winui
