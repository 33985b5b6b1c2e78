#pragma once
#include "contact/Contact.h"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace exchange {

// What a known column title means.
enum class TitleMeaning : std::uint8_t {
    Field,     // the column goes to a field
    NameTitle, // "Title": a name prefix ("Dr.", "Frau") beside a job title or before the names, else a job title
    LeftOut,   // known, and no field keeps it (notes, birthday, a second mail address): left out, and said so
};

// One title as the CSV exports of address books, mail programs and office suites write it. Of the columns of
// one field, those of the lowest rank that the file has go there (joined when they are several, such as the
// lines of a street); the others are left out: a home address is taken only when the file has no work address.
struct ColumnTitle {
    std::string_view title;
    TitleMeaning meaning = TitleMeaning::Field;
    ContactField field = ContactField::LastName;
    std::uint8_t rank = 0;
};

// Every title known, in one table: the directory's own field names and the titles of the exports it knows,
// in English, German, French, Spanish, Italian, Dutch, Portuguese, Polish and Swedish (docs/vcard.md).
std::span<const ColumnTitle> KnownColumnTitles();

// A title as titles are compared: case and accents folded as the quick search folds them, blanks and
// punctuation left out, so "E-Mail-Adresse", "e-mail adresse" and "EMAILADRESSE" meet, as do "Prénom" and "PRENOM".
std::string TitleKey(std::string_view title);

// The table's entry for a title; nothing for a title it does not know.
const ColumnTitle* FindColumnTitle(std::string_view title);

} // namespace exchange
