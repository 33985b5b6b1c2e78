/*
 * Runs the vCard reader and writer against each other and against hand-written cards, all in
 * memory. ReadAll pulls contacts until the reader has no more and then copies its report; Written
 * strings the cards of several contacts together. Round trips join the two, while the other
 * reading tests feed in text of versions 2.1, 3.0 and 4.0, damaged text and very large text.
 * Beside the contacts, the tests check the reader's account of the rest: skipped properties
 * counted by name, and refusals with the line they start at.
 */
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "directory/exchange/VCardReader.h"
#include "contact/VCardWriter.h"
#include "tests/exchange/TrickyContacts.h"
#include <gtest/gtest.h>

using namespace exchange;
using F = ContactField;

namespace {

// Whatever the text holds, the reader must end at its last byte, even after junk or a card cut
// short. A miss is recorded without stopping, so the caller still gets the contacts. The report is
// copied only after the loop, because a broken end can add a refusal after the last contact.
std::vector<Contact> ReadAll(std::string_view text, ReadReport* report = nullptr) {
    VCardReader reader(text);
    std::vector<Contact> out;
    while (std::optional<Contact> c = reader.Next())
        out.push_back(std::move(*c));
    EXPECT_EQ(reader.Position(), reader.Size());
    if (report)
        *report = reader.Report();
    return out;
}

std::string Written(const std::vector<Contact>& contacts) {
    std::string out;
    for (const Contact& c : contacts)
        AppendVCard(out, c);
    return out;
}

} // namespace

TEST(VCard, RoundTripGivesBackEveryFieldExactly) {
    const std::vector<Contact> contacts = TrickyContacts();
    const std::string text = Written(contacts);
    ReadReport report;
    const std::vector<Contact> back = ReadAll(text, &report);
    EXPECT_NE(text.find("\r\nX-VANTORO-CARD:C:\\\\Cards\\\\"), std::string::npos); // written, never read
    // The loop below indexes back by the positions of contacts, so a different count has to stop
    // the test here.
    ASSERT_EQ(back.size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i)
        for (std::size_t f = 0; f < kFieldCount; ++f)
            EXPECT_EQ(back[i].fields[f], f == std::size_t(F::ExeName) ? "" : contacts[i].fields[f])
                << "contact " << i << " " << kFieldNames[f];
    // One sample contact has an ExeName, hence the count of 1. The whole map is compared, so a
    // second property written but not read back would fail here.
    EXPECT_EQ(report.ignored, (std::map<std::string, std::size_t>{{"X-VANTORO-CARD", 1}}));
    EXPECT_EQ(report.refusedCount, 0u);
}

// A card's path names a file on the computer that wrote it: here it could be anything, a program of the
// system or a stranger's share, so it is left out and counted; a card with nothing else is refused.
TEST(VCard, ACardPathIsNeverImported) {
    ReadReport report;
    const std::vector<Contact> back =
        ReadAll("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Evil;Eve;;;\r\n"
                "X-VANTORO-CARD:C:\\\\windows\\\\system32\\\\notepad.exe\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:3.0\r\nx-vantoro-card:\\\\\\\\server\\\\share\\\\card.exe\r\n"
                "END:VCARD\r\n",
                &report);
    ASSERT_EQ(back.size(), 1u);
    Contact want;
    want[F::LastName] = "Evil";
    want[F::FirstName] = "Eve";
    EXPECT_EQ(back[0], want);
    // The two cards spell the property in different case, yet both are counted under the
    // upper-case name. The count includes the card that was refused.
    EXPECT_EQ(report.ignored, (std::map<std::string, std::size_t>{{"X-VANTORO-CARD", 2}}));
    EXPECT_EQ(report.refusedCount, 1u);
}

TEST(VCard, WritesFoldedCrLfLinesOfAtMost75BytesWithoutSplittingACharacter) {
    const std::string text = Written(TrickyContacts());
    ASSERT_TRUE(text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    std::size_t start = 0, folded = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // This has to stop the test: with npos as the end, the next start would wrap round to 1
        // and the loop would not finish.
        ASSERT_NE(end, std::string::npos);
        const std::string_view line(text.data() + start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        // Each physical line is checked by itself, before unfolding. A character cut by a fold
        // would leave an incomplete sequence on both sides of it, though the unfolded text would
        // look right.
        EXPECT_TRUE(platform::IsValidUtf8(line)) << line;
        EXPECT_EQ(line.find('\n'), std::string_view::npos);
        EXPECT_EQ(line.find('\r'), std::string_view::npos);
        // A continuation line begins with a blank, and the comparison adds 1 for each.
        folded += line.starts_with(' ');
        start = end + 2;
    }
    // Without some folded lines the length check above would prove little, so the samples must
    // cause at least three.
    EXPECT_GE(folded, 3u);
    // N has its five parts, ADR its seven, and values are escaped.
    EXPECT_NE(text.find("\r\nN:Smith\\, Jr.;Ann\\;Marie;;;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nADR;TYPE=work:;;;Zürich;;;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nORG:A\\\\B\\\\C\r\n"), std::string::npos);
}

// Modelled on the RFCs' own examples: 4.0 with quoted TYPE lists, uri telephones and a folded address; 3.0
// with a formatted name only, TYPE lists in capitals and two mail addresses.
TEST(VCard, ReadsCardsWrittenAsTheRfcsShow) {
    // The fold falls inside ADR, right after the semicolon that ends the street: the line break
    // and one blank go, and the next part is "Quebec", not " Quebec".
    const std::string v4 =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Odile Brassard\r\nN:Brassard;Odile;;;ing. jr,M.Sc.\r\n"
        "BDAY:--0203\r\nANNIVERSARY:20090808T1430-0500\r\nGENDER:F\r\nLANG;PREF=1:fr\r\nLANG;PREF=2:en\r\n"
        "ORG;TYPE=work:Lavalnet\r\nADR;TYPE=work:;Suite D2-630;2875 Rue Laurier;\r\n Quebec;QC;G1V 2M2;Canada\r\n"
        "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-555-0154;ext=102\r\n"
        "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-555-0101\r\n"
        "EMAIL;TYPE=work:odile.brassard@example.ca\r\nGEO;TYPE=work:geo:46.772673,-71.282945\r\n"
        "KEY;TYPE=work;VALUE=uri:\r\n http://www.example.ca/odile.asc\r\nTZ:-0500\r\n"
        "URL;TYPE=home:http://odile.example.org\r\nEND:VCARD\r\n";
    const std::string v3 =
        "BEGIN:vCard\r\nVERSION:3.0\r\nFN:Berta Quill\r\nORG:Quillwork Instruments Corporation\r\n"
        "ADR;TYPE=WORK,POSTAL,PARCEL:;;6544 Fieldstone Drive\r\n ;Raleigh;NC;27613-3502;U.S.A.\r\n"
        "TEL;TYPE=VOICE,MSG,WORK:+1-919-555-0115\r\nTEL;TYPE=FAX,WORK:+1-919-555-0164\r\n"
        "EMAIL;TYPE=INTERNET,PREF:Berta_Quill@example.com\r\nEMAIL;TYPE=INTERNET:bquill@example.net\r\n"
        "URL:http://home.example.net/~bquill\r\nEND:vCard\r\n";
    ReadReport report;
    const std::vector<Contact> got = ReadAll(v4 + v3, &report);
    ASSERT_EQ(got.size(), 2u);
    Contact a;
    a[F::LastName] = "Brassard";
    a[F::FirstName] = "Odile";
    a[F::Company] = "Lavalnet";
    // The street comes first and the extended address after it, joined by a comma, although ADR
    // holds them the other way round.
    a[F::Address] = "2875 Rue Laurier, Suite D2-630";
    a[F::City] = "Quebec";
    a[F::State] = "QC";
    a[F::Zip] = "G1V 2M2";
    a[F::Country] = "Canada";
    // Only the "tel:" scheme is taken off; the extension stays as part of the number.
    a[F::Phone] = "+1-418-555-0154;ext=102";
    // The type list names work and voice as well, but "cell" decides: the number goes to
    // DirectPhone and leaves Phone to the first TEL.
    a[F::DirectPhone] = "+1-418-555-0101";
    a[F::Mail] = "odile.brassard@example.ca";
    a[F::HomePage] = "http://odile.example.org";
    // Comparing whole contacts also shows that the rest stayed empty: the name suffixes "ing.
    // jr,M.Sc." turn up in no field.
    EXPECT_EQ(got[0], a);
    Contact b;
    b[F::LastName] = "Quill";
    b[F::FirstName] = "Berta";
    b[F::Company] = "Quillwork Instruments Corporation";
    b[F::Address] = "6544 Fieldstone Drive";
    b[F::City] = "Raleigh";
    b[F::State] = "NC";
    b[F::Zip] = "27613-3502";
    b[F::Country] = "U.S.A.";
    b[F::Phone] = "+1-919-555-0115";
    b[F::Fax] = "+1-919-555-0164";
    // There is one mail field, and the first address, also marked PREF, fills it. The second is
    // the one EMAIL counted as ignored below.
    b[F::Mail] = "Berta_Quill@example.com";
    b[F::HomePage] = "http://home.example.net/~bquill";
    EXPECT_EQ(got[1], b);
    const std::map<std::string, std::size_t> ignored = {{"ANNIVERSARY", 1}, {"BDAY", 1}, {"EMAIL", 1},
        {"GENDER", 1}, {"GEO", 1}, {"KEY", 1}, {"LANG", 2}, {"TZ", 1}};
    EXPECT_EQ(report.ignored, ignored);
}

// A card whose N is empty or missing still has its formatted name; one that only repeats the company or the
// mail is no person's name.
TEST(VCard, TheFormattedNameStandsInForAnEmptyName) {
    struct Case {
        const char* properties;
        const char* lastName;
        const char* firstName;
    };
    // The last word becomes the last name and the words before it the first name: "Mary Ann Stone"
    // gives "Stone" and "Mary Ann", and a single word such as "Bob" is a last name. FN may stand
    // before or after N, ORG and EMAIL, so the choice cannot be made until the whole card is read.
    // One filled part of N is enough to keep FN out, even the additional name "Marie".
    const Case cases[] = {
        {"FN:Bob\r\nN:;;;;\r\n", "Bob", ""},
        {"FN:Bob Stone\r\nN:;;;;\r\nNICKNAME:Bobby\r\n", "Stone", "Bob"},
        {"N:;;;;\r\nFN:Mary Ann Stone\r\n", "Stone", "Mary Ann"},
        {"FN:Bob Stone\r\n", "Stone", "Bob"},
        {"FN:Ann Lee\r\nN:Lee;;;;\r\n", "Lee", ""},
        {"FN:Ann Lee\r\nN:;;Marie;;\r\n", "", "Marie"},
        {"FN:Acme Ltd\r\nN:;;;;\r\nORG:Acme Ltd\r\n", "", ""},
        {"FN:bob@example.org\r\nN:;;;;\r\nEMAIL:bob@example.org\r\n", "", ""},
    };
    for (const Case& c : cases) {
        const std::vector<Contact> got =
            ReadAll(std::string("BEGIN:VCARD\r\nVERSION:3.0\r\n") + c.properties + "END:VCARD\r\n");
        ASSERT_EQ(got.size(), 1u) << c.properties;
        EXPECT_EQ(got[0][F::LastName], c.lastName) << c.properties;
        EXPECT_EQ(got[0][F::FirstName], c.firstName) << c.properties;
    }
}

// vCard 2.1 as phones and older programs write it: bare parameters, quoted-printable with soft line breaks,
// CHARSET, groups, LF endings, a BOM.
TEST(VCard, ReadsVersion21AsWritten) {
    // The literals are split after \xBF and \xE4 because a hex escape takes in every hex digit
    // that follows: the B of BEGIN and the c of "ckerei" would become part of the number.
    const std::string v21 =
        "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:2.1\n"
        "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\n"
        "FN;CHARSET=UTF-8:Jürgen Müller\n"
        "ORG;CHARSET=windows-1252:B\xE4" "ckerei \x80uro\n"
        "TEL;WORK;VOICE:+49 30 1234\nTEL;CELL:+49 170 5555\nTEL;WORK;FAX:+49 30 1235\nTEL;PAGER:777\n"
        "item1.EMAIL;type=INTERNET:juergen@example.de\nitem1.X-ABLabel:_$!<Other>!$_\n"
        "ADR;HOME:;;Privatweg 9;Potsdam;;14467;Deutschland\n"
        "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Hauptstra=C3=9Fe 1=0D=0A=\n"
        "Hinterhaus;Berlin;;10115;Deutschland\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab\n"
        "END:VCARD\n";
    ReadReport report;
    const std::vector<Contact> got = ReadAll(v21, &report);
    ASSERT_EQ(got.size(), 1u);
    const Contact& c = got[0];
    EXPECT_EQ(c[F::LastName], "Müller");
    EXPECT_EQ(c[F::FirstName], "Jürgen");
    EXPECT_EQ(c[F::Company], "Bäckerei €uro");
    EXPECT_EQ(c[F::Phone], "+49 30 1234");
    EXPECT_EQ(c[F::DirectPhone], "+49 170 5555");
    EXPECT_EQ(c[F::Fax], "+49 30 1235");
    EXPECT_EQ(c[F::Paget], "777");
    EXPECT_EQ(c[F::Mail], "juergen@example.de");
    // In the quoted-printable value, =C3=9F is the UTF-8 "ß" and =0D=0A a real line break that
    // stays in the field. The "=" at the end of the line is a soft break: it goes, and
    // "Hinterhaus" carries on the value.
    EXPECT_EQ(c[F::Address], "Hauptstraße 1\r\nHinterhaus"); // the work address wins over the home one
    EXPECT_EQ(c[F::City], "Berlin");
    EXPECT_EQ(c[F::Zip], "10115");
    EXPECT_EQ(report.ignored.at("NOTE"), 1u);
    // The group prefix "item1." is left out of the reported name, and the name is put in capitals.
    EXPECT_EQ(report.ignored.at("X-ABLABEL"), 1u);
}

TEST(VCard, TextOfUnknownEncodingAndUtf16Files) {
    // Windows-1252 bytes without any CHARSET, next to UTF-8 ones in the same file.
    const std::string mixed = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller;Ren\xE9;;;\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Müller;René;;;\r\nEND:VCARD\r\n";
    const std::vector<Contact> got = ReadAll(mixed);
    ASSERT_EQ(got.size(), 2u);
    // \xFC and \xE9 cannot stand alone in UTF-8, so the first card's bytes are taken as
    // Windows-1252, while the second card's valid UTF-8 is kept. A single choice for the whole
    // file would spoil one of them.
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0][F::LastName], "Müller");

    // FF FE marks little-endian UTF-16. The loop puts a zero byte after each character, which is a
    // correct encoding only because the text is plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char ch : std::string("BEGIN:VCARD\r\nN:Ma;Li;;;\r\nEND:VCARD\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    const std::vector<Contact> wide = ReadAll(utf16);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0][F::FirstName], "Li");
    EXPECT_TRUE(LooksLikeVCard(utf16));
    // Blank lines and spaces before the card are accepted, and BEGIN in small letters.
    EXPECT_TRUE(LooksLikeVCard("\r\n  begin:vcard\r\n"));
    EXPECT_FALSE(LooksLikeVCard("LastName,FirstName\r\n"));
}

TEST(VCard, RefusesWhatIsNoCardAndNamesItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t contacts;
        std::vector<std::string> refusals;
    } cases[] = {
        {"not a vCard", "LastName,FirstName\r\nDoe,John\r\n", 0,
         {"line 1: text that is no part of a vCard (BEGIN:VCARD expected)"}},
        {"truncated", "BEGIN:VCARD\r\nN:Doe;John;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Roe;Ja", 1,
         {"line 4: a card that has no END:VCARD"}},
        {"unterminated BEGIN", "BEGIN:VCARD\r\nN:Doe;John;;;\r\nBEGIN:VCARD\r\nN:Roe;Jane;;;\r\nEND:VCARD\r\n", 1,
         {"line 1: a card that has no END:VCARD"}},
        {"nothing kept", "BEGIN:VCARD\r\nVERSION:4.0\r\nPHOTO:data:xyz\r\nEND:VCARD\r\n", 0,
         {"line 1: a card without any field the directory keeps"}},
        {"garbage between cards", "BEGIN:VCARD\r\nN:A;B;;;\r\nEND:VCARD\r\n\x01\x02\r\nxx\r\n", 1,
         {"line 4: text that is no part of a vCard (BEGIN:VCARD expected)"}},
        {"empty", "", 0, {}},
    };
    for (const Case& c : cases) {
        ReadReport report;
        EXPECT_EQ(ReadAll(c.text, &report).size(), c.contacts) << c.name;
        EXPECT_EQ(report.refusals, c.refusals) << c.name;
        // The two numbers agree here because each case has at most one refusal; past the limit on
        // kept reasons they part, as the next test shows.
        EXPECT_EQ(report.refusedCount, c.refusals.size()) << c.name;
    }
}

TEST(VCard, HugeLinesAndMillionsOfCardsStayBounded) {
    // A line of 10 MB: the property is kept only up to the reader's limit; the card after it is read whole.
    std::string text = "BEGIN:VCARD\r\nN:Big;One;;;\r\nPHOTO:" + std::string(10 << 20, 'A') +
                       "\r\nNOTE:" + std::string(10 << 20, 'n') + "\r\nEND:VCARD\r\n"
                       "BEGIN:VCARD\r\nN:After;It;;;\r\nEND:VCARD\r\n";
    // Each long line has 10 << 20, or 10,485,760, bytes of value. ReadAll's check of the position
    // shows that the reader went past both to the end of the text.
    std::vector<Contact> got = ReadAll(text);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1][F::LastName], "After");

    // A million cards of nothing: each refused, the report keeps the first reasons and counts them all.
    std::string tiny;
    // Each card is 22 bytes, so the text comes to 22 MB, with plain LF endings.
    for (int i = 0; i < 1000000; ++i)
        tiny += "BEGIN:VCARD\nEND:VCARD\n";
    ReadReport report;
    EXPECT_TRUE(ReadAll(tiny, &report).empty());
    EXPECT_EQ(report.refusedCount, 1000000u);
    // The list of reasons stops growing at its limit while refusedCount goes on, so a report stays
    // small however many cards are refused.
    EXPECT_EQ(report.refusals.size(), ReadReport::kKeptRefusals);
}

// The UID of each card, as written and unfolded, in every form a card may carry it; a card without one has none.
TEST(VCard, HandsBackTheUidOfEachCard) {
    // Only the property name counts: "UID:no" as the value of FN and "UID" as that of NOTE give
    // the card no UID. The folded value loses its line break and one blank, so "12" and "34"
    // become "1234".
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc-1\r\nFN:A\r\nEND:VCARD\r\n", {"abc-1"}},
        {"BEGIN:VCARD\nuid;VALUE=text:x\nFN:A\nEND:VCARD\n", {"x"}},
        {"BEGIN:VCARD\r\nitem1.UID:urn:uuid:12\r\n 34\r\nFN:A\r\nEND:VCARD\r\n", {"urn:uuid:1234"}},
        {"BEGIN:VCARD\r\nFN:UID:no\r\nNOTE:UID\r\nEND:VCARD\r\nBEGIN:VCARD\r\nUID:second\r\nFN:B\r\nEND:VCARD\r\n",
         {"", "second"}},
    };
    for (const auto& [text, uids] : cases) {
        VCardReader reader(text);
        std::vector<std::string> got;
        // Uid() speaks of the card Next has just returned, so it is asked for before the next
        // call. A card without one still adds an empty entry, which keeps the list in step with
        // the cards.
        while (reader.Next())
            got.push_back(reader.Uid());
        EXPECT_EQ(got, uids) << text;
    }
}
