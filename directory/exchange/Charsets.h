#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is the text of the exchange formats and of the table: what comes in is made UTF-8 here, and what is too
// long for a field is cut between characters, never inside one.
namespace exchange {

// platform/Utf8.h has what the table shares (checking, counting and cutting UTF-8, Windows-1252); here is what
// the exchange formats add.

// ISO-8859-1 to UTF-8: every byte is the code point of its value.
std::string Utf8FromLatin1(std::string_view bytes);

// Text of unknown encoding, as other programs write it: kept when it is valid UTF-8, else read as Windows-1252
// (the Western page, of which ASCII and Latin-1's letters are part), so no byte is ever lost.
std::string Utf8FromUnknown(std::string_view bytes);

// Text in the named character set (a CHARSET parameter; names compare without case). Nothing for a set this
// reader does not know.
bool KnownCharset(std::string_view charset);
std::string Utf8FromCharset(std::string_view bytes, std::string_view charset);

} // namespace exchange
