#include "winui/Dpi.h"
#include "winui/Handle.h"

namespace winui {
namespace {

// GetDpiForWindow came with Windows 10 (1607); before it every window has the system's resolution.
using DpiForWindow = UINT(WINAPI*)(HWND);

DpiForWindow dpiForWindow() {
    static const auto found = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return found;
}

int systemDpi() {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.dc(), LOGPIXELSY);
}

} // namespace

int DpiOf(HWND hwnd) {
    if (hwnd && dpiForWindow())
        if (const UINT dpi = dpiForWindow()(hwnd))
            return static_cast<int>(dpi);
    return systemDpi();
}

} // namespace winui
