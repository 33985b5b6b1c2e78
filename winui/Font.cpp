/*
 * Scales a point size to the screen's resolution and builds the matching GDI font.
 */
#include "winui/Font.h"

namespace winui {

UniqueFont Font::Create() const {
    LOGFONTA lf{};
    {
        WindowDc screen(nullptr);
        // Negative means character height, not cell height: 8 points at 96 dpi give -11.
        lf.lfHeight = -MulDiv(size, GetDeviceCaps(screen.dc(), LOGPIXELSY), 72);
    }
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(lf.lfFaceName, face, sizeof lf.lfFaceName);
    return UniqueFont(CreateFontIndirectA(&lf));
}

} // namespace winui
