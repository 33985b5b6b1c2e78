#pragma once
#include "contact/Contact.h"
#include <string>
#include <string_view>

// The names the save dialogs suggest, without folder or extension.
namespace exchange {

// The text as a Windows file name: each character that a name cannot hold (\ / : * ? " < > |, control
// characters) becomes a blank, runs of blanks one, and blanks and dots at either end go. Empty when nothing
// is left.
std::string FileNameOf(std::string_view text);

// The contact's first and last name ("Émile Dupont"); its company when it has neither; "contact" when it has
// none of the three.
std::string ContactFileName(std::string_view firstName, std::string_view lastName, std::string_view company);
inline std::string ContactFileName(const Contact& contact) {
    return ContactFileName(contact[ContactField::FirstName], contact[ContactField::LastName],
                           contact[ContactField::Company]);
}

// "contacts 2027-01-03": an export of the given day.
std::string ExportFileName(int year, int month, int day);

} // namespace exchange
