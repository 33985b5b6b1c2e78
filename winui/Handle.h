#pragma once
#include <windows.h>
#include <utility>

namespace winui {

// Owns one handle and closes it with Close; movable, never copied, so no handle is released twice.
template <typename H, auto Close, H Invalid = H{}> class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid; }
    H release() { return std::exchange(handle_, Invalid); }
    void reset(H handle = Invalid) {
        H old = std::exchange(handle_, handle);
        if (old != Invalid)
            Close(old);
    }

private:
    H handle_ = Invalid;
};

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

using UniqueFont = UniqueHandle<HFONT, detail::deleteGdi>;
using UniqueBrush = UniqueHandle<HBRUSH, detail::deleteGdi>;
using UniqueBitmap = UniqueHandle<HBITMAP, detail::deleteGdi>;
using UniqueDc = UniqueHandle<HDC, detail::deleteDc>;
using UniqueMenu = UniqueHandle<HMENU, detail::destroyMenu>;
using UniqueAccel = UniqueHandle<HACCEL, detail::destroyAccel>;
using UniqueGlobal = UniqueHandle<HGLOBAL, detail::freeGlobal>;
using UniqueHook = UniqueHandle<HHOOK, detail::unhook>;
using UniqueIcon = UniqueHandle<HICON, detail::destroyIcon>;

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
