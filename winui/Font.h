#pragma once
#include "winui/Dpi.h"
#include "winui/Handle.h"

namespace winui {

// A font as a form designer states it: face, size in points, style and text colour. The face is a name the
// program is written with, which outlives the font; so a font is a plain value, copied without allocating.
// No face and no size mean the system's message font (the one its own dialogs use) at its own size: a
// TrueType font the system links to fonts of other scripts, so a name in any script shows.
struct Font {
    const char* face = nullptr;
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = RGB(0, 0, 0);

    // The GDI font at a window's resolution.
    UniqueFont Create(int dpi = DpiOf(nullptr)) const;
};

// The system's message font as SystemParametersInfo gives it, its height in pixels at a resolution.
LOGFONTW MessageFont(int dpi = DpiOf(nullptr));

} // namespace winui
