#pragma once
#include "card/CardDescription.h"
#include <cstdint>
#include <string>
#include <vector>

// A card's data as the card program carries it (card/ResourceIds.h): the bytes of its three
// resources. The one writer of the card format, for card builds and for the directory's card maker.
struct CardResources {
    std::string Strings; // string-table block 876: the fourteen fields, enciphered
    std::string Texts;   // the eight card texts
    std::string Picture; // the run table
};

// The string-table block as stored: sixteen strings, each a 16-bit length and its UTF-16 characters;
// strings 1 to 14 are the fields, enciphered, and 0 and 15 are empty.
std::string CardStringBlock(const CardDescription& card);

CardResources MakeCardResources(const CardDescription& card, const std::vector<std::int32_t>& table);

// A resource script that compiles resource files into a card program in the neutral language: the
// string block, and the texts and picture when given (empty names leave them out).
std::string CardResourceScript(const std::string& stringsFile, const std::string& textsFile,
                               const std::string& pictureFile);

// text as a string literal of a resource script.
std::string ScriptLiteral(std::string_view text);
