/*
 * Converts the encodings that exchange files arrive in to UTF-8, leaving validation and the
 * writing of single code points to the platform functions. Text labelled with anything but a
 * Western set takes the same path as unlabelled text, so a wrong UTF-8 label still ends in the
 * Western reading. UTF-16 is decoded here, since surrogate pairs must be joined first.
 */
#include "directory/exchange/Utf8.h"
#include "directory/exchange/TextValues.h"
#include "platform/Utf8.h"
#include <cstdint>

namespace exchange {

std::string Utf8FromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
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
    return Utf8FromUnknown(bytes);
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    // An odd byte at the end makes no unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits above the 0x10000 base: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                platform::AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                // Passes the low half; the loop's own step passes the high one.
                i += 2;
                continue;
            }
        }
        platform::AppendUtf8(out, u);
    }
    return out;
}

} // namespace exchange
