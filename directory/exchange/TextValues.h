#pragma once
#include <span>
#include <string>
#include <string_view>

// Small text operations the vCard and CSV formats share: ASCII case, trimming, splitting, escapes, encodings.
namespace exchange {

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// Without blanks and tabs at either end.
std::string_view Trim(std::string_view s);

// vCard text escapes undone, appended: \\ \, \; \: and \n or \N for a line break; another backslash stays as
// it is. Every line break comes out as CR LF, escaped or not (see NormalBreaks).
void AppendUnescaped(std::string& out, std::string_view s);

// Every line break (LF or CR alone, or CR LF) as CR LF, the form edit boxes show.
std::string NormalBreaks(std::string s);

// The components of a structured value (N, ADR, ORG), still escaped: split at each ';' that no backslash
// escapes, into at most parts.size() of them, the last holding the rest of the value. Returns how many.
std::size_t SplitComponents(std::string_view value, std::span<std::string_view> parts);

// Quoted-printable: =XX is the byte XX; a '=' that starts no such pair stays.
std::string DecodeQuotedPrintable(std::string_view s);

} // namespace exchange
