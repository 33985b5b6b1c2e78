#pragma once
#include "winui/Handle.h"

namespace winui {

// A font as a form designer states it: face, size in points, style and text colour. The face is a name the
// program is written with, which outlives the font; so a font is a plain value, copied without allocating.
struct Font {
    const char* face = "MS Sans Serif";
    int size = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = RGB(0, 0, 0);

    // The GDI font at the screen's resolution.
    UniqueFont Create() const;
};

} // namespace winui
