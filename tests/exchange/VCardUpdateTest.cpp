// A card of another program with some of the directory's fields changed: only those lines are written anew.
#include "contact/VCardWriter.h"
#include "directory/exchange/VCardReader.h"
#include "directory/exchange/VCardUpdate.h"
#include <gtest/gtest.h>

using namespace exchange;
using F = ContactField;

namespace {

Contact Read(std::string_view text) {
    VCardReader reader(text);
    std::optional<Contact> c = reader.Next();
    EXPECT_TRUE(c) << text;
    return c ? *c : Contact();
}

// A card as another program writes it: groups, parameters of its own, a folded note, lines no field keeps.
const std::string kTheirs =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:theirs-1\r\n"
    "FN:Ada King\r\n"
    "N:King;Ada;Augusta;Lady;\r\n"
    "NICKNAME:Countess\r\n"
    "item1.EMAIL;TYPE=INTERNET,HOME:ada@example.org\r\n"
    "item1.X-ABLabel:private\r\n"
    "EMAIL;TYPE=INTERNET:ada@work.example\r\n"
    "TEL;TYPE=CELL:+44 7700 900\r\n"
    "ADR;TYPE=HOME;LABEL=\"12 Sq\":PO 1;Flat 2;12 St James's Sq;London;;SW1Y;UK\r\n"
    "NOTE:A note long enough to be folded by the program that wrote it\\, over two\r\n"
    "  lines\r\n"
    "X-OTHER;X-PARAM=1:kept\r\n"
    "END:VCARD\r\n";

} // namespace

TEST(VCardUpdate, WritesOnlyTheChangedFieldsIntoTheirLinesAndKeepsEveryOtherByte) {
    const Contact before = Read(kTheirs);
    ASSERT_EQ(before[F::FirstName], "Ada Augusta");
    ASSERT_EQ(before[F::DirectPhone], "+44 7700 900");
    struct Case {
        const char* name;
        void (*change)(Contact&);
        std::vector<std::pair<std::string, std::string>> lines; // line as before -> as after ("" when gone)
        std::string added;                                      // before END:VCARD
    };
    const Case cases[] = {
        {"nothing", [](Contact&) {}, {}, ""},
        {"the city, in its part of the address",
         [](Contact& c) { c[F::City] = "Bath"; },
         {{"ADR;TYPE=HOME;LABEL=\"12 Sq\":PO 1;Flat 2;12 St James's Sq;London;;SW1Y;UK",
           "ADR;TYPE=HOME;LABEL=\"12 Sq\":PO 1;Flat 2;12 St James's Sq;Bath;;SW1Y;UK"}},
         ""},
        {"the street, which the reader joined with the box and the extended address",
         [](Contact& c) { c[F::Address] = "1 Royal Crescent"; },
         {{"ADR;TYPE=HOME;LABEL=\"12 Sq\":PO 1;Flat 2;12 St James's Sq;London;;SW1Y;UK",
           "ADR;TYPE=HOME;LABEL=\"12 Sq\":;;1 Royal Crescent;London;;SW1Y;UK"}},
         ""},
        {"the mail, in the line of the first one, its group kept",
         [](Contact& c) { c[F::Mail] = "ada@example.net"; },
         {{"item1.EMAIL;TYPE=INTERNET,HOME:ada@example.org", "item1.EMAIL;TYPE=INTERNET,HOME:ada@example.net"}},
         ""},
        {"the last name: N's part and FN",
         [](Contact& c) { c[F::LastName] = "Lovelace"; },
         {{"N:King;Ada;Augusta;Lady;", "N:Lovelace;Ada;Augusta;Lady;"}, {"FN:Ada King", "FN:Ada Augusta Lovelace"}},
         ""},
        {"the first name takes the additional names' place",
         [](Contact& c) { c[F::FirstName] = "Augusta"; },
         {{"N:King;Ada;Augusta;Lady;", "N:King;Augusta;;Lady;"}, {"FN:Ada King", "FN:Augusta King"}},
         ""},
        {"a phone emptied takes its line away",
         [](Contact& c) { c[F::DirectPhone].clear(); },
         {{"TEL;TYPE=CELL:+44 7700 900", ""}},
         ""},
        {"fields the card had no line for get the export's, escaped",
         [](Contact& c) {
             c[F::Company] = "Engines; Analytical";
             c[F::Phone] = "+44 20 1";
         },
         {},
         "ORG:Engines\\; Analytical\r\nTEL;TYPE=work,voice;PREF=1:+44 20 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contact after = before;
        c.change(after);
        std::string want = kTheirs;
        for (const auto& [was, now] : c.lines) {
            const std::size_t at = want.find(was + "\r\n");
            ASSERT_NE(at, std::string::npos) << was;
            want.replace(at, was.size() + 2, now.empty() ? "" : now + "\r\n");
        }
        want.insert(want.find("END:VCARD"), c.added);
        const std::string got = UpdatedVCard(kTheirs, before, after, "unused");
        EXPECT_EQ(got, want);
        EXPECT_EQ(Read(got), after) << got;
    }
}

// Values encoded the old way are written anew in UTF-8 when they change, without the encoding's parameters;
// a long value is folded; an ExeName is never written; a name taken from FN goes into a new N.
TEST(VCardUpdate, RewritesEncodedLinesInUtf8AndGivesAFormattedNameItsN) {
    const std::string v21 = "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\n"
                            "TITLE;QUOTED-PRINTABLE:Chef\nEND:VCARD\n";
    Contact before = Read(v21);
    Contact after = before;
    after[F::LastName] = "Müller-Lüdenscheidt";
    after[F::Title] = std::string(80, 'x');
    after[F::ExeName] = "C:\\Cards\\j.exe";
    EXPECT_EQ(UpdatedVCard(v21, before, after, {}),
              "BEGIN:VCARD\nVERSION:2.1\nN:Müller-Lüdenscheidt;Jürgen;;;\r\nTITLE:" + std::string(69, 'x') +
                  "\r\n " + std::string(11, 'x') + "\r\nFN:Jürgen Müller-Lüdenscheidt\r\nEND:VCARD\n");

    const std::string onlyFn = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob\r\nNOTE:n\r\nEND:VCARD\r\n";
    before = Read(onlyFn);
    after = before;
    after[F::FirstName] = "Bob";
    after[F::LastName] = "Stone";
    EXPECT_EQ(UpdatedVCard(onlyFn, before, after, {}),
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob Stone\r\nNOTE:n\r\nN:Stone;Bob;;;\r\nEND:VCARD\r\n");
}

// A card that holds no field of the directory is still a card to update; text that is no card is not.
TEST(VCardUpdate, UpdatesACardWithoutFieldsAndWritesAnythingElseAnew) {
    const std::string noFields = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u\r\nNICKNAME:Bobby\r\nEND:VCARD\r\n";
    Contact after;
    after[F::Mail] = "bob@example.org";
    EXPECT_EQ(UpdatedVCard(noFields, {}, after, "other"),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u\r\nNICKNAME:Bobby\r\nEMAIL;TYPE=work:bob@example.org\r\n"
              "FN:bob@example.org\r\nEND:VCARD\r\n");
    // The mail gone, and with it what FN said: the card keeps an empty FN, as a card must have one.
    const std::string mailOnly = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:bob@example.org\r\nEMAIL:bob@example.org\r\n"
                                 "NOTE:n\r\nEND:VCARD\r\n";
    EXPECT_EQ(UpdatedVCard(mailOnly, after, {}, {}), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nNOTE:n\r\nEND:VCARD\r\n");
    std::string fresh;
    AppendVCard(fresh, after, "other");
    EXPECT_EQ(UpdatedVCard("BEGIN:VCARD\r\nFN:cut short\r\n", {}, after, "other"), fresh);
}
