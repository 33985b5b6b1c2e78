#pragma once
#include <windows.h>
#include <string_view>

namespace winui {

// The programs' UTF-8 drawn or measured through DrawTextW: the W call takes the text as it is, whatever code
// page the process or the selected font would give an A call.
int DrawUtf8(HDC dc, std::string_view text, RECT& area, UINT flags);

} // namespace winui
