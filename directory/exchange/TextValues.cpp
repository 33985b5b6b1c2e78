/*
 * Turns the raw text of a vCard or CSV value into the form a contact field holds, working on bytes
 * alone: ASCII case, blanks, line breaks, backslash escapes and quoted-printable pairs. Nothing
 * here keeps state between calls. Splitting leaves escapes in place, so a structured value is
 * split first and each part unescaped afterwards; the other way round, an escaped ';' would pass
 * for a separator.
 */
#include "directory/exchange/TextValues.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace exchange {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

namespace {

// Where the first of three bytes is in `s` from `from` on (its size when none is): eight bytes at a time, as
// most values hold none of them.
std::size_t FindAny(std::string_view s, std::size_t from, char a, char b, char c) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    // Non-zero exactly when some byte of the word equals the one sought: the XOR turns such a byte
    // into zero, and only a zero byte starts a borrow that sets a high bit. It tells whether, not
    // where, so byte order does not matter.
    const auto hasByte = [](std::uint64_t word, char byte) {
        const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
        return (x - kOnes) & ~x & kHighs;
    };
    std::size_t at = from;
    for (; at + 8 <= s.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + at, 8);
        if (hasByte(word, a) | hasByte(word, b) | hasByte(word, c))
            break;
    }
    // Finds the exact place within the word that matched, or goes through the last seven bytes or
    // fewer.
    while (at < s.size() && s[at] != a && s[at] != b && s[at] != c)
        ++at;
    return at;
}

} // namespace

void AppendUnescaped(std::string& out, std::string_view s) {
    std::size_t plain = 0; // the start of the text not yet appended
    // Text between special characters is copied in whole runs: everything before `plain` is
    // already in `out` or dropped on purpose.
    for (std::size_t i = FindAny(s, 0, '\\', '\r', '\n'); i < s.size(); i = FindAny(s, i + 1, '\\', '\r', '\n')) {
        const char c = s[i];
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // The LF of a CR LF is stepped over, or one break would come out as two.
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                plain = ++i + 1;
            continue;
        }
        // A backslash at the very end has nothing to escape and is kept.
        if (i + 1 == s.size()) {
            out += c;
            continue;
        }
        const char next = s[i + 1];
        if (next == 'n' || next == 'N')
            out += "\r\n";
        else if (next == '\\' || next == ',' || next == ';' || next == ':')
            out += next;
        else {
            out += c; // not an escape: the backslash stays, and what follows is read as it is
            continue;
        }
        // Steps past the escaped character so that it is not read again: two backslashes and an n
        // give a backslash and an n, not a line break.
        plain = ++i + 1;
    }
    out.append(s.data() + plain, s.size() - plain);
}

std::string NormalBreaks(std::string s) {
    if (std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }))
        return s;
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiUpper(c);
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
} // namespace

std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must be there, so "=4" at the end stays as written. "=C3=A9" gives the two
        // bytes C3 and A9, which the caller still has to read in the right character set.
        if (s[i] == '=' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::size_t SplitComponents(std::string_view value, std::span<std::string_view> parts) {
    std::size_t count = 0, start = 0;
    // Stops splitting with one place left: "a;b;c" into two parts gives "a" and "b;c".
    for (std::size_t i = 0; i < value.size() && count + 1 < parts.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == ';') {
            parts[count++] = value.substr(start, i - start);
            start = i + 1;
        }
    }
    // Written even for an empty value, so the count is at least 1 and `parts` must have room for
    // one.
    parts[count++] = value.substr(std::min(start, value.size()));
    return count;
}

} // namespace exchange
