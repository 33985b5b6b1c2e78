/*
 * Links the contact's fields to their table names by position and tells whether a contact holds
 * any text.
 */
#include "contact/Contact.h"
#include <algorithm>

namespace exchange {

// Must follow the order of ContactField, because FieldNamed casts the index it finds to the enum.
const std::array<std::string_view, kFieldCount> kFieldNames = {
    "LastName",     "FirstName", "Company", "KeyWords", "Phone", "DirectPhone", "Fax",
    "Title",        "MeetingDate", "MeetingLocal", "Address", "City", "Zip", "State",
    "Country",      "Mail",      "Paget",   "HomePage", "ExeName"};

std::optional<ContactField> FieldNamed(std::string_view name) {
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kFieldNames[i] == name)
            return static_cast<ContactField>(i);
    return std::nullopt;
}

bool Contact::Empty() const {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& v) { return v.empty(); });
}

} // namespace exchange
