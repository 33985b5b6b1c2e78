/*
 * Passes DrawTextW an explicit length, so the view needs no zero at its end.
 */
#include "winui/TextOut.h"
#include "platform/Utf16.h"

namespace winui {

int DrawUtf8(HDC dc, std::string_view text, RECT& area, UINT flags) {
    const std::wstring wide = platform::Utf16FromUtf8(text);
    return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area, flags);
}

} // namespace winui
