#include "winui/Font.h"
#include "platform/Utf16.h"

namespace winui {

LOGFONTW MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return metrics.lfMessageFont;
    // Without the metrics, the stock font of dialogs.
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    return stock;
}

UniqueFont Font::Create() const {
    LOGFONTW lf = MessageFont();
    if (size > 0) {
        WindowDc screen(nullptr);
        lf.lfHeight = -MulDiv(size, GetDeviceCaps(screen.dc(), LOGPIXELSY), 72);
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
