#pragma once
#include "platform/Exception.h"
#include <array>
#include <istream>
#include <string>
#include <string_view>

// Raised for a description that cannot make a card; the message names the line.
class CardDescriptionError : public Exception {
public:
    using Exception::Exception;
};

// What a card says about its owner: the fourteen card fields, in card string order. A field the
// description leaves out is empty.
struct CardDescription {
    std::array<std::string, 14> Fields;
};

// Reads a description: one "Field = text" per line, with a card field's name; blank lines and
// lines starting with '#' are ignored, and blanks around the name and the text are dropped.
// Every character of a text must be one a card can carry. source names the input in messages.
CardDescription ParseCardDescription(std::istream& in, std::string_view source);
