#pragma once
#include <string>
#include <string_view>

namespace dataset {

// Foldings of UTF-8 text, the same on every system (tables made from the Unicode data files). Bytes
// that are not UTF-8 pass through unchanged.

// What a search matches on: case, accents and compatibility forms removed, and letters such as "Ł"
// taken as their base letter, so "Müller", "MÜLLER" and "muller" fold equal, as do "Łódź" and "lodz".
std::string SearchFold(std::string_view utf8);
void AppendSearchFold(std::string& out, std::string_view utf8);

// Whether every byte of `text` is ASCII, so that its SearchFold only makes capitals small.
bool IsAscii(std::string_view text);
// Where `word`, a SearchFold result, first occurs in `text` from `from` on, `text` read with its ASCII
// capitals as small letters (every other byte as it is); npos when nowhere. What a search of an ASCII text
// finds without folding a copy of it.
std::size_t FindAsciiFolded(std::string_view text, std::string_view word, std::size_t from = 0);

// Unicode case folding with the accents kept: "Émile" -> "émile", "Straße" -> "strasse".
std::string FoldCase(std::string_view utf8);

} // namespace dataset
