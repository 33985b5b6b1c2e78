#pragma once
#include <string>
#include <string_view>

namespace dataset {

// Appends the collation key of a UTF-8 text: bytes that compare (unsigned, byte by byte) as people read
// names in order, case ignored. Where the system orders words (Windows, the user's language), its keys;
// elsewhere the portable rule below.
void AppendCollationKey(std::string& out, std::string_view utf8);

// What the collation key of every text that begins with `typed`, case and accents ignored, begins with: the
// first level of typed's own key.
std::string CollationPrefix(std::string_view typed);

// The portable rule: first the letters without case or accents (apostrophes and hyphens left out, so
// "O'Neil" sorts as "oneil"), then the letters with their accents (a plain letter before its accented
// forms), then how many apostrophes and hyphens there were (fewer first). It orders Latin, Greek and
// Cyrillic names as Windows does, except among names that differ only by a ligature or a sharp s.
void AppendPortableCollationKey(std::string& out, std::string_view utf8);

} // namespace dataset
