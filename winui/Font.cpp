#include "winui/Font.h"
#include "platform/Utf16.h"

namespace winui {

LOGFONTW MessageFont(int dpi) {
    // The system gives its metrics at its own resolution, the same for every window of the process.
    LOGFONTW lf{};
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        lf = metrics.lfMessageFont;
    else // without the metrics, the stock font of dialogs
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, DpiOf(nullptr));
    return lf;
}

UniqueFont Font::Create(int dpi) const {
    LOGFONTW lf = MessageFont(dpi);
    if (size > 0) {
        lf.lfHeight = -MulDiv(size, dpi, 72);
        lf.lfWidth = 0;
    }
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    // Any script: a character set named here would keep the font to that set's letters.
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face) {
        const std::wstring wide = platform::Utf16FromUtf8(face);
        lstrcpynW(lf.lfFaceName, wide.c_str(), static_cast<int>(std::size(lf.lfFaceName)));
    }
    return UniqueFont(CreateFontIndirectW(&lf));
}

} // namespace winui
