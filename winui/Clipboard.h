#pragma once
#include <windows.h>
#include <string>

namespace winui {

// Plain text on the clipboard, given and returned in UTF-8, kept there as CF_UNICODETEXT. owner: a window of
// the program, which Windows needs to take the clipboard. A clipboard that cannot be opened raises an
// Exception.
void SetClipboardText(HWND owner, const std::string& text);
// The clipboard's text, or empty when it holds none.
std::string ClipboardText(HWND owner);

} // namespace winui
