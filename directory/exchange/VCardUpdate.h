#pragma once
#include "contact/Contact.h"
#include <string>
#include <string_view>

namespace exchange {

// The vCard `text`, as the program that wrote it has it, with the fields in which `after` differs from `before`
// (the values read from it) written into the lines they were read from, keeping the line's group and parameters
// (less an old encoding and character set) and the other parts of a structured value. A field the card has no
// line for gets the one the export writes, before END:VCARD; a value made empty takes its line away; FN follows
// the formatted name. Every other byte stays as it was, folding and order included. A text that holds no
// complete card comes back as the export of `after` with `uid`.
std::string UpdatedVCard(std::string_view text, const Contact& before, const Contact& after, std::string_view uid);

} // namespace exchange
