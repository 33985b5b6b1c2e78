#pragma once
#include "winui/Handle.h"
#include <string>

namespace winui {

// A font as a form designer states it: face, size in points, style and text colour.
struct Font {
    std::string face = "MS Sans Serif";
    int size = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = RGB(0, 0, 0);

    // The GDI font at the screen's resolution.
    UniqueFont Create() const;
};

} // namespace winui
