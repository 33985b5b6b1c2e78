#pragma once

namespace platform {

// The character of a Windows-1252 byte. The five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) carry the C1 control of the same number, as the Windows table does.
char32_t Windows1252Char(unsigned char byte);

} // namespace platform
