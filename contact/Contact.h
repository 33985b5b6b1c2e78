#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// The nineteen fields of a contact, in the table's schema order.
enum class ContactField {
    LastName, FirstName, Company, KeyWords, Phone, DirectPhone, Fax, Title, MeetingDate, MeetingLocal, Address,
    City, Zip, State, Country, Mail, Paget, HomePage, ExeName
};
constexpr std::size_t kFieldCount = 19;

// The table's names of the fields, in schema order; also the header of the CSV files written.
extern const std::array<std::string_view, kFieldCount> kFieldNames;

// The path of the contact's card file: it means something only on the computer whose table keeps it, so no
// file or server brings one in, and a sync neither sends nor compares it.
constexpr bool IsLocalOnly(ContactField f) {
    return f == ContactField::ExeName;
}

// The field of a name of kFieldNames.
std::optional<ContactField> FieldNamed(std::string_view name);

// One contact as the readers give it and the writers take it: UTF-8 texts of any length (the table cuts them to
// its field sizes). MeetingDate is empty or "YYYY-MM-DD", followed by "THH:MM:SS" when it has a time of day.
struct Contact {
    std::array<std::string, kFieldCount> fields;

    std::string& operator[](ContactField f) { return fields[static_cast<std::size_t>(f)]; }
    const std::string& operator[](ContactField f) const { return fields[static_cast<std::size_t>(f)]; }
    bool Empty() const;
    bool operator==(const Contact&) const = default;
};

// "YYYY-MM-DD[THH:MM[:SS]]" or the basic forms "YYYYMMDD[THHMM[SS]]" of a real date and time, written back in
// the form Contact keeps; nothing for anything else.
std::string NormalDate(std::string_view text);
// A date and time appended in that form.
void AppendNormalDate(std::string& out, int year, int month, int day, int hour, int minute, int second);

} // namespace exchange
