/*
 * Turns incoming bytes into UTF-8, by a named character set or by testing whether they are valid
 * UTF-8 already.
 */
#include "directory/exchange/Charsets.h"
#include "directory/exchange/TextValues.h"
#include "platform/Utf8.h"

namespace exchange {

std::string Utf8FromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // Without the cast a byte such as 0xE9 would be negative where char is signed.
    for (char ch : bytes)
        platform::AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

std::string Utf8FromUnknown(std::string_view bytes) {
    return platform::IsValidUtf8(bytes) ? std::string(bytes) : platform::Utf8FromWestern(bytes);
}

bool KnownCharset(std::string_view charset) {
    const std::string c = Lower(charset);
    return c == "utf-8" || c == "utf8" || c == "us-ascii" || c == "ascii" || c == "iso-8859-1" ||
           c == "latin1" || c == "windows-1252" || c == "cp1252";
}

std::string Utf8FromCharset(std::string_view bytes, std::string_view charset) {
    const std::string c = Lower(charset);
    // ISO-8859-1 labels are written for Windows-1252 text so often that the superset serves both.
    if (c == "iso-8859-1" || c == "latin1" || c == "windows-1252" || c == "cp1252")
        return platform::Utf8FromWestern(bytes);
    // UTF-8 and ASCII labels end here and are checked, not believed: text that is not valid UTF-8
    // is read as Windows-1252.
    return Utf8FromUnknown(bytes);
}

} // namespace exchange
