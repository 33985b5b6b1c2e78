#pragma once
#include "contact/Contact.h"
#include <ostream>
#include <vector>

namespace exchange {
// Failures show the fields by name.
inline void PrintTo(const Contact& c, std::ostream* os) {
    *os << "{";
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (!c.fields[i].empty())
            *os << " " << kFieldNames[i] << "=\"" << c.fields[i] << "\"";
    *os << " }";
}
} // namespace exchange

// Contacts whose values the formats must carry exactly: their separators, escapes, quotes, line breaks (kept
// as CR LF), scripts beyond Latin, values longer than a folded line, dates with and without a time.
inline std::vector<exchange::Contact> TrickyContacts() {
    using exchange::Contact;
    using F = exchange::ContactField;
    std::vector<Contact> all;
    const auto make = [&](std::initializer_list<std::pair<F, std::string>> values) {
        Contact c;
        for (const auto& [field, value] : values)
            c[field] = value;
        all.push_back(c);
    };
    make({{F::LastName, "Müller"}, {F::FirstName, "Jürgen"}, {F::Company, "Bäckerei Müller & Söhne"},
          {F::Mail, "j.mueller@example.de"}, {F::City, "Zürich"}, {F::MeetingDate, "2024-05-17"}});
    make({{F::LastName, "Smith, Jr."}, {F::FirstName, "Ann;Marie"}, {F::Company, "A\\B\\C"},
          {F::Title, "\"Chief\" of, things; and \\n not a break"}, {F::KeyWords, "golf,wine;jazz"},
          {F::Address, "1 Main St.\r\nBuilding 2\r\nFloor 3"}, {F::MeetingDate, "1999-12-31T23:59:58"}});
    make({{F::LastName, "Παπαδόπουλος"}, {F::FirstName, "Γιώργος"}, {F::Company, "Ελληνική Εταιρεία"},
          {F::Country, "Ελλάδα"}, {F::Phone, "+30 210 123 4567"}, {F::DirectPhone, "+30 69 1234 5678"},
          {F::Fax, "+30 210 123 4568"}, {F::Paget, "55 12"}});
    make({{F::LastName, "山田"}, {F::FirstName, "太郎"}, {F::Company, "株式会社サンプル"}, {F::State, "東京都"},
          {F::HomePage, "https://例え.jp/パス?q=1,2;3"}, {F::MeetingLocal, "Café «Lumière» 😀"}});
    make({{F::LastName, "عبد الله"}, {F::FirstName, "محمد"}, {F::Zip, "12345"},
          {F::ExeName, "C:\\Cards\\Cartes d'été\\محمد.exe"}});
    // Long enough to be folded several times, with characters of two, three and four bytes at every offset.
    make({{F::Company, std::string(37, 'x') + "ééé€€€😀😀😀" + std::string(60, 'y') + "ü€😀ü€😀ü€😀ü€😀"},
          {F::MeetingLocal, " leading and trailing blanks "}, {F::Mail, "quote\"d@example.org"}});
    make({{F::Company, "Only a company"}});
    make({{F::Mail, "only-mail@example.com"}});
    return all;
}
