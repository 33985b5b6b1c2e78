#pragma once
#include "tools/cardgen/CardDescription.h"
#include <string>
#include <string_view>

// A resource script holding the card's string-table block: the fourteen fields enciphered,
// under their card string IDs, in the neutral language.
std::string StringTableScript(const CardDescription& card);

// text as a string literal of a resource script.
std::string ScriptLiteral(std::string_view text);
