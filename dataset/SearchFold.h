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

// Unicode case folding with the accents kept: "Émile" -> "émile", "Straße" -> "strasse".
std::string FoldCase(std::string_view utf8);

} // namespace dataset
