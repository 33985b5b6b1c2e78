#pragma once
#include "card/CardDescription.h"
#include <cstdint>
#include <string>
#include <vector>

// A card's data as the card program carries it (card/ResourceIds.h): the bytes of its four
// resources. The one writer of the card format, for card builds and for the directory's card maker.
struct CardResources {
    std::string Strings; // string-table block 876: the fourteen fields in the cipher's characters, enciphered
    std::string Texts;   // the eight card texts
    std::string Picture; // the run table
    std::string Fields;  // the fourteen fields as typed
};

// The string-table block as stored: sixteen strings, each a 16-bit length and its UTF-16 characters;
// strings 1 to 14 are the fields transliterated to the cipher's characters and enciphered, 0 and 15 empty.
std::string CardStringBlock(const CardDescription& card);

CardResources MakeCardResources(const CardDescription& card, const std::vector<std::int32_t>& table);

// The files a resource script compiles into a card program; an empty name leaves its resource out.
struct CardResourceFiles {
    std::string Strings;
    std::string Texts;
    std::string Picture;
    std::string Fields;
};

// A resource script that compiles resource files into a card program in the neutral language.
std::string CardResourceScript(const CardResourceFiles& files);

// text as a string literal of a resource script.
std::string ScriptLiteral(std::string_view text);
