#pragma once
#include <windows.h>
#include <string>

namespace winui {

// Plain text on the clipboard (CF_TEXT, ANSI code page). owner: a window of the program, which
// Windows needs to take the clipboard. A clipboard that cannot be opened raises an Exception.
void SetClipboardText(HWND owner, const std::string& text);
// The clipboard's text, or empty when it holds none.
std::string ClipboardText(HWND owner);

} // namespace winui
