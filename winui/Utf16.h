#pragma once
#include <string>
#include <string_view>

namespace winui {

// The programs' UTF-8 text in the UTF-16 of the W calls and back, for the few places where an A call would
// convert with another code page than the program's (the clipboard's locale, a locale's own code page).
std::wstring Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::wstring_view units);

} // namespace winui
