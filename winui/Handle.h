/*
 * Ties Win32 handles to scopes, so that leaving a scope releases them. The aliases pair a handle
 * type with its release function; the guards also keep the window or DC that their closing call
 * needs. Declare the guard of a DC before a SelectGuard on it: destruction runs backwards, so the
 * old object is put back while the DC is still valid.
 */
#pragma once
#include "platform/UniqueHandle.h"
#include <windows.h>

namespace winui {

using platform::Unique;

using UniqueFont = Unique<HFONT, &DeleteObject>;
using UniqueBrush = Unique<HBRUSH, &DeleteObject>;
using UniquePen = Unique<HPEN, &DeleteObject>;
using UniqueBitmap = Unique<HBITMAP, &DeleteObject>;
using UniqueDc = Unique<HDC, &DeleteDC>;
using UniqueMenu = Unique<HMENU, &DestroyMenu>;
using UniqueAccel = Unique<HACCEL, &DestroyAcceleratorTable>;
using UniqueGlobal = Unique<HGLOBAL, &GlobalFree>;
using UniqueHook = Unique<HHOOK, &UnhookWindowsHookEx>;
using UniqueIcon = Unique<HICON, &DestroyIcon>;

// Selects a GDI object into a DC and puts the previous one back when it goes.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    // The selected object must live until here, as GDI does not delete one still selected into a
    // DC.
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
    // nullptr gives the DC of the whole screen, as Font::Create uses it.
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
