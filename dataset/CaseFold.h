#pragma once
#include <string_view>

namespace dataset {

// Maps every byte to the one case-insensitive comparison uses in its place (small letters to capitals).
using FoldTable = unsigned char[256];

// The letters of Windows code page 1252 (Western European) fold with their accents kept; for any other code
// page only the ASCII letters fold, since their other bytes are no letters of the same meaning.
const FoldTable& FoldTableFor(int codePage);

// The folding of a search as the user types it: case and accents ignored, so that "e" finds "É". In code
// page 1252 every letter with an accent maps to its capital without the accent; letters that are no
// letter with an accent (Æ, Œ, ß, Þ) keep their own capital. Other code pages fold ASCII letters only. It
// treats as one everything FoldTableFor does.
const FoldTable& SearchFoldTableFor(int codePage);

// <0, 0, >0 as a compares to b byte by byte, unsigned, after folding both.
int CompareFolded(std::string_view a, std::string_view b, const FoldTable& fold);

// Names of fields and indexes: equal without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

} // namespace dataset
