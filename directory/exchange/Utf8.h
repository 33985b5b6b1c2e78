#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is the text of the exchange formats and of the table: what comes in is made UTF-8 here, and what is too
// long for a field is cut between characters, never inside one.
namespace exchange {

bool IsUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t code);

// Windows-1252 to UTF-8; the five bytes that page leaves undefined become the C1 controls of the same value.
std::string Utf8FromWindows1252(std::string_view bytes);

// ISO-8859-1 to UTF-8: every byte is the code point of its value.
std::string Utf8FromLatin1(std::string_view bytes);

// Text of unknown encoding, as other programs write it: kept when it is valid UTF-8, else read as Windows-1252
// (the Western page, of which ASCII and Latin-1's letters are part), so no byte is ever lost.
std::string Utf8FromUnknown(std::string_view bytes);

// Text in the named character set (a CHARSET parameter; names compare without case). Nothing for a set this
// reader does not know.
bool KnownCharset(std::string_view charset);
std::string Utf8FromCharset(std::string_view bytes, std::string_view charset);

// UTF-16 (with the byte order given) to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian);

std::size_t CountCharacters(std::string_view utf8);

// The first `maxCharacters` characters of a UTF-8 text (all of it when shorter). A byte that starts no valid
// sequence counts as one character.
std::string_view CutToCharacters(std::string_view utf8, std::size_t maxCharacters);

// The longest start of `utf8` of at most `maxBytes` bytes that ends between two characters.
std::size_t CharacterBoundaryAtOrBefore(std::string_view utf8, std::size_t maxBytes);

} // namespace exchange
