#include "directory/exchange/Csv.h"
#include "directory/exchange/FormulaGuard.h"
#include "tests/exchange/FormulaCases.h"
#include "tests/exchange/TrickyContacts.h"
#include <gtest/gtest.h>

using namespace exchange;
using F = ContactField;

namespace {

struct CsvFile {
    std::vector<std::string> header;
    ColumnMapping mapping;
    std::vector<Contact> contacts;
    ReadReport report;
};

CsvFile ReadAll(std::string_view text) {
    CsvReader reader(text);
    // The mapping is guessed once from the header and then used for all rows.
    CsvFile file{reader.Header(), GuessMapping(reader.Header()), {}, {}};
    while (std::optional<std::vector<std::string>> row = reader.NextRow())
        file.contacts.push_back(ContactFromRow(*row, file.header, file.mapping, reader.Report()));
    // The reader must reach the end of the text even when it refuses part of it.
    EXPECT_EQ(reader.Position(), reader.Size());
    // Copied after the loop, because ContactFromRow adds ignored values to the reader's report
    // while rows are converted.
    file.report = reader.Report();
    return file;
}

} // namespace

TEST(Csv, RoundTripGivesBackEveryFieldExactly) {
    const std::vector<Contact> contacts = TrickyContacts();
    std::string text;
    AppendCsvHeader(text);
    for (const Contact& c : contacts)
        AppendCsvRow(text, c);
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBFLastName,FirstName,Company,KeyWords,Phone,"));
    EXPECT_NE(text.find("\r\n\"Smith, Jr.\",\"Ann;Marie\","), std::string::npos);
    EXPECT_NE(text.find(",1999-12-31 23:59:58,"), std::string::npos); // a date spreadsheets take

    EXPECT_NE(text.find(",C:\\Cards\\"), std::string::npos); // the card's path is written, never read

    const CsvFile back = ReadAll(text);
    ASSERT_EQ(back.header.size(), kFieldCount);
    for (std::size_t f = 0; f < kFieldCount; ++f)
        EXPECT_EQ(back.mapping[f],
                  f == std::size_t(F::ExeName) ? std::nullopt : std::optional(static_cast<F>(f)))
            << kFieldNames[f];
    ASSERT_EQ(back.contacts.size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i)
        for (std::size_t f = 0; f < kFieldCount; ++f)
            EXPECT_EQ(back.contacts[i].fields[f], f == std::size_t(F::ExeName) ? "" : contacts[i].fields[f])
                << "contact " << i << " " << kFieldNames[f];
    EXPECT_EQ(back.report.ignored, (std::map<std::string, std::size_t>{{"ExeName", 1}}));
}

// A path on another computer means nothing here: a file's card path is left out, also when the user sends
// the column to ExeName.
TEST(Csv, ACardPathIsNeverImported) {
    CsvReader reader("LastName,exename,Card\r\n"
                     "Evil,C:\\windows\\system32\\notepad.exe,\\\\server\\share\\x.exe\r\n");
    EXPECT_EQ(GuessMapping(reader.Header()), (ColumnMapping{F::LastName, std::nullopt, std::nullopt}));
    const std::optional<Contact> contact = reader.NextContact({F::LastName, F::ExeName, F::ExeName});
    ASSERT_TRUE(contact);
    Contact want;
    want[F::LastName] = "Evil";
    EXPECT_EQ(*contact, want);
    EXPECT_EQ(reader.Report().ignored, (std::map<std::string, std::size_t>{{"exename", 1}, {"Card", 1}}));
}

// Each case as a last name and a phone number of its own contact: the cell the export writes, and the value
// the import gives back.
TEST(Csv, FormulasAreWrittenBehindAnApostropheAndReadBackExactly) {
    std::string text;
    AppendCsvHeader(text);
    std::vector<Contact> contacts;
    for (const FormulaCase& c : kFormulaCases) {
        std::string cell;
        AppendGuarded(cell, c.value);
        EXPECT_EQ(cell, c.cell) << c.value;
        Contact contact;
        contact[F::LastName] = c.value;
        contact[F::Phone] = c.value;
        AppendCsvRow(text, contact);
        contacts.push_back(contact);
    }
    EXPECT_NE(text.find("\r\n'=1+1,,,,'=1+1,"), std::string::npos);
    // The apostrophe inside the quotes.
    EXPECT_NE(text.find("\r\n\"'\t=1+1\",,,,\"'\t=1+1\","), std::string::npos);
    EXPECT_NE(text.find("\r\n+44 20 7946 0958,,,,+44 20 7946 0958,"), std::string::npos);

    const CsvFile back = ReadAll(text);
    ASSERT_EQ(back.contacts.size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i)
        EXPECT_EQ(back.contacts[i], contacts[i]) << kFormulaCases[i].value;
    EXPECT_TRUE(back.report.ignored.empty());
}

// Headers as address books and spreadsheets export them: semicolons and Windows-1252 from a spreadsheet in a
// European locale, the long titles of a mail program, a web address book's numbered ones.
TEST(Csv, MapsTheColumnsOtherProgramsWrite) {
    // E9, FC and E2 are single Windows-1252 bytes for é, ü and â and are not valid UTF-8 here. Two
    // quoted values hold a semicolon and a line break, which must not end the value or the row.
    const CsvFile office = ReadAll("First Name;Last Name;Company;E-mail Address;Business Phone;Job Title;"
                                   "Business Street;Business City;Business Postal Code;Business Country/Region;"
                                   "Birthday\r\n"
                                   "Ren\xE9;M\xFCller;\"Acme; Co\";rene@example.fr;+33 1 55;Chef;"
                                   "\"2 rue X\nB\xE2t. C\";Paris;75001;France;1970-01-01\r\n");
    ASSERT_EQ(office.contacts.size(), 1u);
    Contact a;
    a[F::FirstName] = "René";
    a[F::LastName] = "Müller";
    a[F::Company] = "Acme; Co";
    a[F::Mail] = "rene@example.fr";
    a[F::Phone] = "+33 1 55";
    a[F::Title] = "Chef";
    // The bare LF inside the quotes comes back as CR LF.
    a[F::Address] = "2 rue X\r\nBât. C";
    a[F::City] = "Paris";
    a[F::Zip] = "75001";
    a[F::Country] = "France";
    EXPECT_EQ(office.contacts[0], a);
    EXPECT_EQ(office.report.ignored, (std::map<std::string, std::size_t>{{"Birthday", 1}}));

    // Given and additional names join into one first name, and the second phone goes to
    // DirectPhone. The blank line at the end must not become a contact.
    const CsvFile web = ReadAll("Name,Given Name,Additional Name,Family Name,Organization 1 - Name,"
                                "E-mail 1 - Value,Phone 1 - Value,Phone 2 - Value\n"
                                "Ana Maria Silva,Ana,Maria,Silva,Firma,ana@example.br,+55 11,+55 21\n\n");
    ASSERT_EQ(web.contacts.size(), 1u);
    EXPECT_EQ(web.contacts[0][F::FirstName], "Ana Maria");
    EXPECT_EQ(web.contacts[0][F::LastName], "Silva");
    EXPECT_EQ(web.contacts[0][F::Company], "Firma");
    EXPECT_EQ(web.contacts[0][F::Phone], "+55 11");
    EXPECT_EQ(web.contacts[0][F::DirectPhone], "+55 21");
    // The full name column maps to no field, as its parts have their own columns; its value is
    // counted as ignored.
    EXPECT_FALSE(web.mapping[0]);
    EXPECT_EQ(web.report.ignored.at("Name"), 1u);
}

TEST(Csv, BadFilesAreReportedNotCrashedOn) {
    // A quote never closed: the rows before it are read, the rest is refused with its line.
    const CsvFile open = ReadAll("LastName,FirstName\r\nDoe,John\r\nRoe,\"Jane\r\nPoe,Edgar\r\n");
    EXPECT_EQ(open.contacts.size(), 1u);
    EXPECT_EQ(open.report.refusals,
              std::vector<std::string>{"line 3: a quoted value that is never closed (the rest of the file)"});

    // A value of 10 MB is kept only up to the reader's limit; the row after it is read.
    const CsvFile big = ReadAll("LastName,City\r\n" + std::string(10 << 20, 'x') + ",Rome\r\nAfter,Oslo\r\n");
    ASSERT_EQ(big.contacts.size(), 2u);
    EXPECT_EQ(big.contacts[0][F::LastName].size(), CsvReader::kMaxValue);
    EXPECT_EQ(big.contacts[0][F::City], "Rome");
    EXPECT_EQ(big.contacts[1][F::City], "Oslo");

    // Rows longer and shorter than the header; a meeting date that is no date.
    const CsvFile ragged = ReadAll("LastName,MeetingDate\r\nA,2024-02-30,extra\r\nB\r\n");
    ASSERT_EQ(ragged.contacts.size(), 2u);
    EXPECT_EQ(ragged.contacts[0][F::MeetingDate], "");
    EXPECT_EQ(ragged.contacts[1][F::LastName], "B");
    EXPECT_EQ(ragged.report.ignored,
              (std::map<std::string, std::size_t>{{"(values beyond the last column)", 1}, {"MeetingDate (no date)", 1}}));

    // No file at all, or a header and nothing else.
    EXPECT_TRUE(ReadAll("").contacts.empty());
    EXPECT_TRUE(ReadAll("\xEF\xBB\xBFLastName\r\n").contacts.empty());
}

TEST(Csv, NormalDates) {
    // Pairs of input and expected result, where an empty result means no date. Missing seconds
    // become 00, and a time of midnight is dropped. 2024 is a leap year and 2023 is not, so
    // February 29 passes only in the first. Hour 25, month 13 and trailing text are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-05-17", "2024-05-17"},         {"20240517", "2024-05-17"},
        {"2024-05-17 14:30", "2024-05-17T14:30:00"}, {"20240517T143005", "2024-05-17T14:30:05"},
        {"2024-05-17T00:00:00", "2024-05-17"}, {"2024-02-29", "2024-02-29"},
        {"2023-02-29", ""},                   {"2024-13-01", ""},
        {"17/05/2024", ""},                   {"2024-05-17T25:00", ""},
        {"", ""},                             {"2024-05-17x", ""},
        {"0951-05-17", "0951-05-17"},         {"0099-01-01", ""},
    };
    for (const auto& [text, normal] : cases)
        EXPECT_EQ(NormalDate(text), normal) << text;
}
