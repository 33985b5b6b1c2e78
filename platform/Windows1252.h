#pragma once
#include <optional>

namespace platform {

// The Windows-1252 byte of a character, or nothing when the code page has none for it. The five
// bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) carry the C1 control of
// the same number, as the Windows table does.
std::optional<char> Windows1252Byte(char32_t code);

} // namespace platform
