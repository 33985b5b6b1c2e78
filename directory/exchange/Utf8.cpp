#include "directory/exchange/Utf8.h"
#include "directory/exchange/TextValues.h"
#include <array>
#include <cstdint>

namespace exchange {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the bytes the page leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the valid UTF-8 sequence at the start of `s`, 0 when none starts there.
std::size_t SequenceLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if (c == 0xE0 && b(1) < 0xA0)
            return 0; // overlong
        if (c == 0xED && b(1) >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))
            return 0; // overlong or beyond U+10FFFF
        return 4;
    }
    return 0;
}

std::size_t CharacterLength(std::string_view s) {
    const std::size_t n = SequenceLength(s);
    return n ? n : 1;
}


} // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = SequenceLength(bytes.substr(i));
        if (!n)
            return false;
        i += n;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0 && kWindows1252High[c - 0x80])
            AppendUtf8(out, kWindows1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8FromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes)
        AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

std::string Utf8FromUnknown(std::string_view bytes) {
    return IsUtf8(bytes) ? std::string(bytes) : Utf8FromWindows1252(bytes);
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
        return Utf8FromWindows1252(bytes);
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
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += CharacterLength(utf8.substr(i)))
        ++count;
    return count;
}

std::string_view CutToCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxCharacters && i < utf8.size(); ++n)
        i += CharacterLength(utf8.substr(i));
    return utf8.substr(0, i);
}

std::size_t CharacterBoundaryAtOrBefore(std::string_view utf8, std::size_t maxBytes) {
    if (maxBytes >= utf8.size())
        return utf8.size();
    // A character starts where a byte is no continuation byte; a sequence is at most four bytes long.
    std::size_t i = maxBytes;
    for (int back = 0; back < 3 && i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80; ++back)
        --i;
    return (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80 ? maxBytes : i;
}

} // namespace exchange
