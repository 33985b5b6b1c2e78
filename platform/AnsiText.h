#pragma once
#include <cstdint>
#include <span>
#include <string>

// Converts UTF-16 text as it lies in a file (little-endian units, not necessarily aligned) to the
// single-byte ANSI code page: on Windows the system's code page, elsewhere Windows-1252. A
// character the code page cannot represent, an unpaired surrogate among them, becomes the code
// page's default character. An odd last byte is not part of any unit and is ignored.
std::string AnsiFromUtf16Le(std::span<const std::uint8_t> units);
