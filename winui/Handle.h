#pragma once
#include "platform/UniqueHandle.h"
#include <windows.h>

namespace winui {

// Traits for the system's pointer handles: empty when null, closed by calling Closer.
template <typename H, auto Closer> struct ClosedBy {
    using Handle = H;
    static constexpr Handle Empty() noexcept { return nullptr; }
    static void Close(Handle handle) noexcept { Closer(handle); }
};
template <typename H, auto Closer> using Unique = ::UniqueHandle<ClosedBy<H, Closer>>;

namespace detail {
inline void deleteGdi(HGDIOBJ h) {
    DeleteObject(h);
}
inline void deleteDc(HDC h) {
    DeleteDC(h);
}
inline void destroyMenu(HMENU h) {
    DestroyMenu(h);
}
inline void destroyAccel(HACCEL h) {
    DestroyAcceleratorTable(h);
}
inline void freeGlobal(HGLOBAL h) {
    GlobalFree(h);
}
inline void unhook(HHOOK h) {
    UnhookWindowsHookEx(h);
}
inline void destroyIcon(HICON h) {
    DestroyIcon(h);
}
} // namespace detail

using UniqueFont = Unique<HFONT, detail::deleteGdi>;
using UniqueBrush = Unique<HBRUSH, detail::deleteGdi>;
using UniquePen = Unique<HPEN, detail::deleteGdi>;
using UniqueBitmap = Unique<HBITMAP, detail::deleteGdi>;
using UniqueDc = Unique<HDC, detail::deleteDc>;
using UniqueMenu = Unique<HMENU, detail::destroyMenu>;
using UniqueAccel = Unique<HACCEL, detail::destroyAccel>;
using UniqueGlobal = Unique<HGLOBAL, detail::freeGlobal>;
using UniqueHook = Unique<HHOOK, detail::unhook>;
using UniqueIcon = Unique<HICON, detail::destroyIcon>;

// Selects a GDI object into a DC and puts the previous one back when it goes.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint ... EndPaint around one WM_PAINT.
class PaintGuard {
public:
    explicit PaintGuard(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;
    ~PaintGuard() { EndPaint(hwnd_, &ps_); }
    HDC dc() const { return dc_; }
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// GetDC ... ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { ReleaseDC(hwnd_, dc_); }
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

} // namespace winui
