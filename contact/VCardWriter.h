#pragma once
#include "contact/Contact.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace exchange {

// Appends the contact as one vCard 4.0 (UTF-8, CR LF, lines folded at 75 bytes between characters, values
// escaped), by the mapping of docs/vcard.md. Empty fields are left out; FN and N are always written, and UID
// when one is given (address books that keep a card per file need it).
void AppendVCard(std::string& out, const Contact& contact, std::string_view uid = {});

// The properties the mapping writes, in the order a card has them; each field is written in one of them.
enum class MappedProperty {
    FormattedName, Name, Org, Title, Phone, DirectPhone, Fax, Pager, Address, Mail, HomePage, Categories,
    MeetingDate, MeetingPlace, Card
};
MappedProperty PropertyOf(ContactField field);
// Appends the content line of one property, folded, as AppendVCard writes it: nothing for an empty value, but FN
// and N always.
void AppendMappedProperty(std::string& out, const Contact& contact, MappedProperty property);
// Appends FN's value, escaped: the person's name, else the company, else the mail address.
void AppendFormattedName(std::string& out, const Contact& contact);

// A UID for a contact that is the same in every export of the same values: a UUID made from a hash of the
// values and of `occurrence`, which tells apart contacts whose values are all alike.
std::string ContactUid(const Contact& contact, std::size_t occurrence);
// Its 128 bits, and their text.
struct UidBits {
    std::uint64_t a, b;
    bool operator==(const UidBits&) const = default;
};
UidBits ContactUidBits(const Contact& contact, std::size_t occurrence);
std::string UidText(UidBits uid);

// Appends a text value escaped: backslash, comma and semicolon with a backslash, every line break (CR LF, LF
// or CR) as \n.
void AppendEscaped(std::string& out, std::string_view s);

// Appends one content line, folded: no line is longer than 75 bytes, and no character is split.
void AppendFolded(std::string& out, std::string_view line);

} // namespace exchange
