#pragma once
#include <windows.h>

namespace winui {

// Every layout is designed at this resolution; a window shows it at its own.
constexpr int kDesignDpi = 96;

// The resolution the window is shown at; the system's for nullptr (where a new top-level window starts).
int DpiOf(HWND hwnd);

// A length of the 96-dpi design at a resolution.
inline int ScaledTo(int length, int dpi) {
    return MulDiv(length, dpi, kDesignDpi);
}

} // namespace winui
