#pragma once
#include "card/CardStrings.h"
#include "platform/Exception.h"
#include <array>
#include <istream>
#include <string>
#include <string_view>

// Raised for a description that cannot make a card; the message names the line.
class CardDescriptionError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The texts the card program shows, in the order of this list.
inline constexpr std::array<std::string_view, 8> CardTextNames = {
    "CardOwner",    "CardCompany",  "CardTitle", "CardAddress1",
    "CardAddress2", "CardAddress3", "CardMail",  "CardWeb"};

// What a card says about its owner: the fourteen card fields, in card string order, and the
// texts the card program shows, in CardTextNames order. What the description leaves out is empty.
struct CardDescription {
    std::array<std::string, CardStringId.size()> Fields;
    std::array<std::string, CardTextNames.size()> Texts;
};

// Reads a description: UTF-8 text (a byte order mark allowed), one "Name = text" per line, with a
// card field's name or a card text's; blank lines and lines starting with '#' are ignored, and
// blanks around the name and the text are dropped. Fields and card texts may hold any character but
// control characters, and are kept in UTF-8, the card program's code page. A refusal names the line,
// the field and the character as typed.
// source names the input in messages.
CardDescription ParseCardDescription(std::istream& in, std::string_view source);

// Why a card cannot carry value as one of its fields: its first control character, by its number; empty
// when it can.
std::string CardFieldRefusal(std::string_view value);
// The one sentence a card maker tells of the fields that readers of the string table alone (directories
// older than the fields resource) get in other letters than typed, with what they get; empty when none.
std::string TransliterationNote(const CardDescription& card);
// Why a card cannot show value as one of its texts: its first control character; empty when it can.
std::string CardTextRefusal(std::string_view value);
// Refuses a card that a field or a text of cannot be carried, naming the field or text and the character.
void CheckCard(const CardDescription& card);
