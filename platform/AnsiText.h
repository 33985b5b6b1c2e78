#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-16 text as it lies in a file (little-endian units, not necessarily aligned) to the
// single-byte ANSI code page: on Windows the system's code page, elsewhere Windows-1252. On Windows
// a character the code page lacks takes the system's best fit first (a letter with an accent the
// page lacks may become the plain letter), and only one with no fit becomes the default character;
// elsewhere every such character, an unpaired surrogate among them, becomes '?'. An odd last byte
// is not part of any unit and is ignored.
std::string AnsiFromUtf16Le(std::span<const std::uint8_t> units);

// Converts a text in the single-byte ANSI code page (on Windows the system's, elsewhere
// Windows-1252) to UTF-8, as addresses handed to other programs are written.
std::string Utf8FromAnsi(std::string_view text);

} // namespace platform
