#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// UTF-16, the text of the W calls and of some files, to and from the programs' UTF-8: the one conversion
// between the two.
namespace platform {

// UTF-16 as it lies in a file, in the byte order given (units not necessarily aligned). An unpaired surrogate
// becomes U+FFFD; an odd last byte is not part of any unit and is ignored.
std::string Utf8FromUtf16Bytes(std::span<const std::uint8_t> bytes, bool bigEndian = false);
inline std::string Utf8FromUtf16Bytes(std::string_view bytes, bool bigEndian = false) {
    return Utf8FromUtf16Bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, bigEndian);
}

#ifdef _WIN32
// The programs' UTF-8 text in the UTF-16 of the W calls and back, for the few places where an A call would
// convert with another code page than the program's (the clipboard's locale, a locale's own code page).
std::wstring Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::wstring_view units);
#endif

} // namespace platform
