#pragma once
#include <string>
#include <string_view>

// A field in the 90 characters of the card cipher (card/LightCrypt.h), for the readers that know only the
// string table: letters with accents as their base letter (Ł -> L, é -> e), ligatures and letters of their
// own spelt out (ß -> ss, Æ -> AE, Þ -> TH), Cyrillic by ISO 9 system B and Greek by ELOT 743, typographic
// punctuation as its ASCII look-alike. A letter in capitals whose spelling takes two letters is written in
// capitals unless a small letter follows it (ЖУК -> ZHUK, Жук -> Zhuk). Characters with no plain spelling
// (CJK, Arabic, Hebrew, ...) are left out; blanks left at either end go with them.
std::string CipherTransliteration(std::string_view utf8);
