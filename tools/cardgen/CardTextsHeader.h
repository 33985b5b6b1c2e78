#pragma once
#include "tools/cardgen/CardDescription.h"
#include <string>

// The header of card texts that the card window compiles in: the eight texts under their names,
// and CardMailTo, "mailto:" followed by CardMail, as one constant.
std::string CardTextsHeader(const CardDescription& card);

// text as a C++ string literal, its bytes kept as they are (the card's code page).
std::string CxxLiteral(std::string_view text);
