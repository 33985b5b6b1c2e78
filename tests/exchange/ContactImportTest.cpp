/*
 * Checks the way of contacts between files on disk and a contact table, in both directions.
 * ContactFileReader turns a file into contacts, ContactImport compares each with the table and
 * with those taken before it, and nothing reaches the table until Apply. An offer that repeats a
 * known contact has to be answered with skip, update or add, and the counts that Apply returns
 * tell what became of them. ExportContacts goes the other way and writes the rows that the table
 * currently shows. The helpers below wrap these steps, so that a test can compare plain lists of
 * contacts.
 */
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "directory/store/VNTRData.h"
#include "platform/WholeFile.h"
#include "tests/exchange/TrickyContacts.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

using namespace exchange;
using F = ContactField;

namespace {

// Sets the four values that the search for repeats and the displayed name work with; a test adds
// other fields itself.
Contact Person(std::string first, std::string last, std::string company, std::string mail = {}) {
    Contact c;
    c[F::FirstName] = std::move(first);
    c[F::LastName] = std::move(last);
    c[F::Company] = std::move(company);
    c[F::Mail] = std::move(mail);
    return c;
}

// Reads the table as a user would see it: an active filter hides rows, and the index decides their
// order. Comparisons with this list therefore depend on the order by last name. LeftOut drops the
// card path, for comparing with contacts that came from a file.
std::vector<Contact> Shown(TVNTRData& data, LocalFields local = LocalFields::Kept) {
    const TableFields fields(data.DataSet(), local);
    std::vector<Contact> out;
    for (int row = 0; row < data.DataSet().RecordCount(); ++row)
        out.push_back(ContactOfRow(data.DataSet(), fields, row));
    return out;
}

// Reads a file to its end; the reader itself finds out which format it has.
std::vector<Contact> ReadFile(const std::string& path, ReadReport* report = nullptr) {
    ContactFileReader reader(path);
    std::vector<Contact> out;
    while (std::optional<Contact> c = reader.Next())
        out.push_back(std::move(*c));
    // Taken after the loop, because refusals and ignored values are noted while the contacts are
    // being read.
    if (report)
        *report = reader.Report();
    return out;
}

// Gives the same answer to each repeat. Offer returns true only for a repeat, and only then is an
// answer due; other contacts are taken as new without one.
ImportCounts ImportAll(TVNTRData& data, const std::vector<Contact>& contacts, DuplicateAnswer answer) {
    ContactImport import(data.DataSet());
    for (const Contact& c : contacts)
        if (import.Offer(c))
            import.Answer(answer);
    return import.Apply();
}

// The directory must stay declared before the table: members are built in this order and destroyed
// in reverse, so the path exists before the table uses it.
class ContactImportTest : public testing::Test {
protected:
    TempDir dir;
    TVNTRData table{dir.File("Data.dat")};
};

} // namespace

// The whole road: a table saved and loaded, exported to a file on disk, imported into another table.
TEST_F(ContactImportTest, ExportThenImportGivesBackEveryContact) {
    // Those that fit their fields: the formats' own tests carry the longer ones.
    std::vector<Contact> contacts = TrickyContacts();
    // The size is in bytes, which is never less than the number of characters, so what remains
    // fits a field of 50 characters and no value is cut on the way.
    std::erase_if(contacts, [](const Contact& c) { return c[F::Company].size() > 50; });
    // With AddNew even contacts that resemble each other are added, so the count must equal the
    // whole list.
    EXPECT_EQ(ImportAll(table, contacts, DuplicateAnswer::AddNew).added, contacts.size());
    // The second table object reads the same path, so the contacts have to be on disk before it is
    // opened.
    table.Save();
    TVNTRData saved(dir.File("Data.dat"));
    for (ExchangeFormat format : {ExchangeFormat::VCard, ExchangeFormat::Csv}) {
        const std::string path = dir.File(format == ExchangeFormat::VCard ? "out.vcf" : "out.csv");
        ASSERT_TRUE(ExportContacts(saved.DataSet(), path, format));
        // A fresh table for each format; in a shared one the second import would meet the contacts
        // of the first.
        TVNTRData other(dir.File(format == ExchangeFormat::VCard ? "v.dat" : "c.dat"));
        ReadReport report;
        const ImportCounts counts = ImportAll(other, ReadFile(path, &report), DuplicateAnswer::AddNew);
        EXPECT_EQ(counts.added, contacts.size());
        EXPECT_TRUE(counts.cut.empty());
        EXPECT_EQ(report.refusedCount, 0u);
        // All but the card's path, which an export writes and an import never reads.
        EXPECT_EQ(Shown(other), Shown(saved, LocalFields::LeftOut)) << path;
    }
}

// A file brings no card path, so the update of a contact keeps the one it has, whatever path the file holds.
TEST_F(ContactImportTest, AnUpdateKeepsTheContactsCardPath) {
    Contact ada = Person("Ada", "Alpha", "Engines Ltd");
    // Set directly on the contact, not read from a file, so this import does store it.
    ada[F::ExeName] = "C:\\Cards\\ada.exe";
    ImportAll(table, {ada}, DuplicateAnswer::AddNew);
    // Both files match Ada by name and company, and each tries to bring another card path. Their
    // phone numbers differ, so that each update can be seen to have happened.
    const std::string files[] = {
        dir.Write("evil.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Alpha;Ada;;;\r\nORG:Engines Ltd\r\n"
                              "TEL:+44 1\r\nX-VANTORO-CARD:C:\\\\windows\\\\system32\\\\notepad.exe\r\n"
                              "END:VCARD\r\n"),
        dir.Write("evil.csv", "FirstName,LastName,Company,Phone,ExeName\r\n"
                              "Ada,Alpha,Engines Ltd,+44 2,\\\\server\\share\\card.exe\r\n")};
    // Both updates go to the same table, so the second one meets the result of the first.
    for (const std::string& path : files) {
        EXPECT_EQ(ImportAll(table, ReadFile(path), DuplicateAnswer::Update).updated, 1u) << path;
        const std::vector<Contact> shown = Shown(table);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0][F::Phone], path.ends_with(".vcf") ? "+44 1" : "+44 2");
        EXPECT_EQ(shown[0][F::ExeName], "C:\\Cards\\ada.exe") << path;
    }
}

// A file that has a contact without its accents, as a program of plain letters wrote it: the update takes its new
// values and keeps the accented ones, for a record of the table and for a contact taken earlier in the import.
TEST_F(ContactImportTest, AnUpdateKeepsTheValuesTheFileHasOnlyInPoorerForms) {
    Contact lukasz = Person("Łukasz", "Wróblewski", "Fabryka Łódź", "l.wroblewski@fabryka.example");
    lukasz[F::City] = "Łódź";
    ImportAll(table, {lukasz}, DuplicateAnswer::AddNew);
    // First name, last name, company and city are the stored values without their accents, the
    // last name in capitals besides. Only the phone number is new.
    Contact plain = Person("Lukasz", "WROBLEWSKI", "Fabryka Lodz", "l.wroblewski@fabryka.example");
    plain[F::City] = "Lodz";
    plain[F::Phone] = "+48 42 123 45 67";
    Contact zoe = Person("Ζωή", "Παπαδοπούλου", "", "zoe@example.gr");
    Contact zoePlain = Person("ζωη", "Papadopoulou", "", "zoe@example.gr");
    const ImportCounts counts = ImportAll(table, {plain, zoe, zoePlain}, DuplicateAnswer::Update);
    EXPECT_EQ(counts.updated, 2u);
    EXPECT_EQ(counts.added, 1u);
    // Four values of the first contact (both names, company, city) and the first name "Ζωή" of the
    // second.
    EXPECT_EQ(counts.kept, 5u);
    Contact updated = lukasz;
    updated[F::Phone] = "+48 42 123 45 67";
    zoe[F::LastName] = "Papadopoulou"; // another alphabet is another value
    // In order of last name: Papadopoulou before Wróblewski.
    EXPECT_EQ(Shown(table), (std::vector<Contact>{zoe, updated}));
}

TEST_F(ContactImportTest, AContactAlreadyThereIsFoundIgnoringCaseAndAccents) {
    ImportAll(table, {Person("Jürgen", "Müller", "Bäckerei", "jm@example.de"), Person("Ann", "Lee", "", "ann@x.org")},
              DuplicateAnswer::AddNew);
    // Filtered down to Lee: the import still sees Müller, and the filter and order are as before.
    table.DataSet().SetFilter("LastName = 'Lee'");
    table.DataSet().SetFiltered(true);
    // Remembered before the import begins, to show later that offers and answers alone write
    // nothing.
    const int changes = table.DataSet().ChangeCount();
    ContactImport import(table.DataSet());
    // Offers a contact and returns the name of the one it repeats, or nothing if it is new. The
    // name is read while the question is still open, and the answer Skip leaves the table as it
    // was.
    const auto repeats = [&](const Contact& c) -> std::optional<std::string> {
        if (!import.Offer(c))
            return std::nullopt;
        std::string name = import.RepeatedName();
        import.Answer(DuplicateAnswer::Skip);
        return name;
    };
    const std::string muller = "Jürgen Müller, Bäckerei <jm@example.de>";
    // First name, last name and company agree once case and accents are ignored; no mail address
    // is needed.
    EXPECT_EQ(repeats(Person("JURGEN", "MULLER", "backerei")), muller);
    // The mail address alone is enough, even under another name, and the spaces around it do not
    // count.
    EXPECT_EQ(repeats(Person("Someone", "Else", "", " JM@Example.DE ")), muller);
    EXPECT_EQ(repeats(Person("", "", "", "ann@x.org")), "Ann Lee <ann@x.org>");

    // Has only a mail address and a city, so it can show that empty values of an update erase
    // nothing.
    Contact update = Person("", "", "", "JM@example.de");
    update[F::City] = "Köln";
    ASSERT_TRUE(import.Offer(update));
    import.Answer(DuplicateAnswer::Update);
    // AddNew on a repeat makes a second Ann Lee, which the counts and the filtered rows below rely
    // on.
    ASSERT_TRUE(import.Offer(Person("Ann", "Lee", "", "ANN@x.org")));
    import.Answer(DuplicateAnswer::AddNew);
    // New to the table, but repeated within the import: the answer applies to the one taken before.
    EXPECT_FALSE(import.Offer(Person("New", "Person", "", "new@x.org")));
    ASSERT_TRUE(import.Offer(Person("NEW", "person", "")));
    EXPECT_EQ(import.RepeatedName(), "New Person <new@x.org>");
    import.Answer(DuplicateAnswer::Skip);
    Contact more = Person("", "", "", "new@x.org");
    more[F::Phone] = "123";
    ASSERT_TRUE(import.Offer(more));
    import.Answer(DuplicateAnswer::Update);
    // Not repeats: another company, or a company alone (it names nobody).
    EXPECT_FALSE(import.Offer(Person("Jürgen", "Müller", "Other company")));
    EXPECT_FALSE(import.Offer(Person("", "", "Bäckerei")));
    EXPECT_EQ(table.DataSet().ChangeCount(), changes); // nothing written before Apply

    const ImportCounts counts = import.Apply();
    // The second Ann Lee, New Person, the Müller of the other company and the company alone.
    EXPECT_EQ(counts.added, 4u);
    // Müller, and New Person, who is counted as added too because the update reached a contact
    // taken in this same import.
    EXPECT_EQ(counts.updated, 2u);
    // The three offers made through the lambda and the repeated "NEW person".
    EXPECT_EQ(counts.skipped, 4u);
    EXPECT_EQ(table.DataSet().Filter(), "LastName = 'Lee'");
    EXPECT_TRUE(table.DataSet().Filtered());
    EXPECT_EQ(table.DataSet().IndexName(), "LastName");
    EXPECT_EQ(table.DataSet().RecordCount(), 2); // the two Lees

    table.DataSet().SetFiltered(false);
    const std::vector<Contact> all = Shown(table); // by last name: (company alone), Lee, Lee, Müller, Müller, Person
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0][F::Company], "Bäckerei");
    EXPECT_EQ(all[3][F::Company], "Bäckerei"); // updated: its own values stay where the update had none
    EXPECT_EQ(all[3][F::City], "Köln");
    // The stored address differed only in case, and here the spelling of the update replaces it.
    EXPECT_EQ(all[3][F::Mail], "JM@example.de");
    EXPECT_EQ(all[4][F::Company], "Other company");
    EXPECT_EQ(all[5][F::Phone], "123");
    EXPECT_EQ(all[5][F::Mail], "new@x.org");
}

TEST_F(ContactImportTest, ValuesLongerThanTheirFieldAreCutBetweenCharacters) {
    Contact c;
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "é";
    c[F::LastName] = accents;
    // Fourteen digits and an emoji, for a field that holds ten characters.
    c[F::Zip] = "12345678901234😀";
    // The length is given because a plain literal would end at the zero character: five letters,
    // the zero and six more make 12.
    c[F::City] = std::string("Paris\0hidden", 12);
    std::map<std::string, std::size_t> cut;
    // A copy, as CutToFields shortens the contact it is given.
    Contact fitted = c;
    CutToFields(fitted, TableFields(table.DataSet()), cut);
    // Sixty letters of two bytes each become fifty, which are 100 bytes; a limit counted in bytes
    // would have left 25.
    EXPECT_EQ(platform::Utf8Length(fitted[F::LastName]), 50u);
    EXPECT_TRUE(platform::IsValidUtf8(fitted[F::LastName]));
    EXPECT_EQ(fitted[F::Zip], "1234567890");
    EXPECT_EQ(fitted[F::City], "Paris");
    // Counts cut values by field name. The city lost what followed its zero character, but is not
    // counted as cut.
    EXPECT_EQ(cut, (std::map<std::string, std::size_t>{{"LastName", 1}, {"Zip", 1}}));
}

TEST_F(ContactImportTest, ExportWritesTheRowsShownAndNothingWhenStopped) {
    ImportAll(table, {Person("A", "Alpha", ""), Person("B", "Beta", ""), Person("C", "Gamma", "")},
              DuplicateAnswer::AddNew);
    // The star stands for any ending, so only Beta is shown.
    table.DataSet().SetFilter("LastName = 'B*'");
    table.DataSet().SetFiltered(true);
    const std::string path = dir.File("shown.vcf");
    ASSERT_TRUE(ExportContacts(table.DataSet(), path, ExchangeFormat::VCard));
    const std::vector<Contact> back = ReadFile(path);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0][F::LastName], "Beta");

    table.DataSet().SetFiltered(false);
    std::vector<Contact> many;
    // Enough rows for the export to report its progress before it is done.
    for (int i = 0; i < 2000; ++i)
        many.push_back(Person("P", "Person" + std::to_string(i), ""));
    ImportAll(table, many, DuplicateAnswer::AddNew);
    const std::string stopped = dir.File("stopped.csv");
    // The callback asks to stop once 1000 rows are done. The export then returns false and must
    // leave neither the file nor its ".new" companion behind.
    EXPECT_FALSE(ExportContacts(table.DataSet(), stopped, ExchangeFormat::Csv,
                                [](std::size_t done, std::size_t) { return done < 1000; }));
    EXPECT_FALSE(platform::FileExists(stopped));
    EXPECT_FALSE(platform::FileExists(stopped + ".new"));
}

TEST_F(ContactImportTest, FilesAreReadByTheirNameOrTheirFirstBytes) {
    const std::string vcards = "BEGIN:VCARD\r\nN:Doe;John;;;\r\nEND:VCARD\r\n";
    EXPECT_EQ(ReadFile(dir.Write("cards.VCF", vcards)).size(), 1u);
    EXPECT_EQ(ReadFile(dir.Write("cards.txt", vcards)).size(), 1u);
    // The same ending as the vCards above, but the text does not begin as a vCard, so it is read
    // as a table.
    EXPECT_EQ(ReadFile(dir.Write("list.txt", "LastName;FirstName\r\nDoe;John\r\n")).size(), 1u);
    ContactFileReader list(dir.File("list.txt"));
    EXPECT_EQ(list.FirstRow(), (std::vector<std::string>{"Doe", "John"}));
    EXPECT_EQ(list.Next().value()[F::LastName], "Doe"); // the first row is still there to read
    // Without a row under the header, the first row is one empty value for each column.
    EXPECT_EQ(ContactFileReader(dir.Write("header.csv", "A,B\r\n")).FirstRow(), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(ReadFile(dir.Write("empty.vcf", "")).empty());
    ReadReport report;
    EXPECT_TRUE(ReadFile(dir.Write("picture.vcf", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"), &report).empty());
    // Content that is no vCard is no exception: the reader gives no contacts and notes the line
    // and the reason.
    EXPECT_EQ(report.refusals.at(0), "line 1: text that is no part of a vCard (BEGIN:VCARD expected)");
    // A file that cannot be opened does throw, already when the reader is made.
    EXPECT_THROW(ContactFileReader(dir.File("missing.vcf")), platform::Exception);
}
