#pragma once
#include "directory/exchange/Contact.h"
#include <string>
#include <string_view>

namespace exchange {

// Appends the contact as one vCard 4.0 (UTF-8, CR LF, lines folded at 75 bytes between characters, values
// escaped), by the mapping of docs/vcard.md. Empty fields are left out; FN and N are always written.
void AppendVCard(std::string& out, const Contact& contact);

// Appends one content line, folded: no line is longer than 75 bytes, and no character is split.
void AppendFolded(std::string& out, std::string_view line);

} // namespace exchange
