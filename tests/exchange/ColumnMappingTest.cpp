/*
 * Checks how the header of a table file becomes a mapping from its columns to contact fields, and
 * how the values below it can complete that mapping. A header goes through CsvReader to
 * GuessMapping, and the result is written out as text so that one string per case can describe it.
 * The table of known titles is checked on its own for entries that fold to the same key. Where
 * titles are not enough, ValueTally is fed the rows and then fills gaps in the mapping that
 * GuessMapping made, so titles come first and values second.
 */
#include "directory/exchange/ColumnTitles.h"
#include "directory/exchange/Csv.h"
#include <gtest/gtest.h>
#include <map>

using namespace exchange;
using F = ContactField;

namespace {

// A header row as an export writes it, and where each column goes: a field name, or "-" for left out.
struct HeaderCase {
    // Printed only with a failed check, to tell which header it was.
    const char* source;
    // Raw text, so the reader has to find the separator as well. The Dutch and Swedish titles
    // contain commas themselves ("Werkadres, straat"), and only a split at the semicolons gives
    // the right columns.
    const char* header;
    // One entry per column in header order, joined by commas whatever separator the header uses. A
    // field named twice, as in "Address,Address", takes the values of both columns.
    const char* fields;
};

// The cases are whole headers because what a title means can depend on its neighbours. "Home
// Street" is left out beside "Business Street", but becomes Address when the file has only a home
// address. "Address 1 - Formatted" likewise gives way to the street column and is used where that
// one is missing. A new case needs as many entries in its fields as its header has columns.
const HeaderCase kHeaders[] = {
    {"desktop mail client, English",
     "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,Work Phone,Home Phone,"
     "Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,Home State,Home ZipCode,"
     "Home Country,Work Address,Work Address 2,Work City,Work State,Work ZipCode,Work Country,Job Title,"
     "Department,Organization,Web Page 1,Web Page 2,Birth Year,Birth Month,Birth Day,Custom 1,Notes",
     "FirstName,LastName,-,-,Mail,-,-,Phone,-,Fax,Paget,DirectPhone,-,-,-,-,-,-,Address,Address,City,State,Zip,"
     "Country,Title,-,Company,HomePage,-,-,-,-,-,-"},
    {"desktop mail client, German",
     "Vorname,Nachname,Anzeigename,Spitzname,Primäre E-Mail-Adresse,Sekundäre E-Mail-Adresse,Tel. dienstlich,"
     "Tel. privat,Fax-Nummer,Pager-Nummer,Mobil-Tel.-Nr.,Privat: Adresse,Privat: Ort,Privat: PLZ,"
     "Dienstlich: Adresse,Dienstlich: Adresszusatz,Dienstlich: Ort,Dienstlich: Bundesland,Dienstlich: PLZ,"
     "Dienstlich: Land,Arbeitstitel,Abteilung,Organisation,Webseite 1,Webseite 2,Notizen",
     "FirstName,LastName,-,-,Mail,-,Phone,-,Fax,Paget,DirectPhone,-,-,-,Address,Address,City,State,Zip,Country,"
     "Title,-,Company,HomePage,-,-"},
    {"office suite, English",
     "Title,First Name,Middle Name,Last Name,Suffix,Company,Department,Job Title,Business Street,"
     "Business Street 2,Business Street 3,Business City,Business State,Business Postal Code,"
     "Business Country/Region,Home Street,Home City,Home Postal Code,Business Fax,Business Phone,"
     "Business Phone 2,Company Main Phone,Home Phone,Mobile Phone,Pager,Primary Phone,Categories,"
     "E-mail Address,E-mail 2 Address,Notes,Web Page",
     "-,FirstName,FirstName,LastName,-,Company,-,Title,Address,Address,Address,City,State,Zip,Country,-,-,-,Fax,"
     "Phone,-,-,-,DirectPhone,Paget,-,KeyWords,Mail,-,-,HomePage"},
    {"office suite, German",
     "Anrede;Vorname;Weitere Vornamen;Nachname;Suffix;Firma;Abteilung;Position;Straße geschäftlich;"
     "Straße geschäftlich 2;Ort geschäftlich;Region geschäftlich;Postleitzahl geschäftlich;"
     "Land/Region geschäftlich;Straße privat;Fax geschäftlich;Telefon geschäftlich;Telefon geschäftlich 2;"
     "Telefon privat;Mobiltelefon;Pager;E-Mail-Adresse;Kategorien;Notizen;Webseite",
     "-,FirstName,FirstName,LastName,-,Company,-,Title,Address,Address,City,State,Zip,Country,-,Fax,Phone,-,-,"
     "DirectPhone,Paget,Mail,KeyWords,-,HomePage"},
    // Its name prefix and its job title have the same title; the prefix is the one before the first name.
    {"office suite, French",
     "Titre;Prénom;Deuxième prénom;Nom;Suffixe;Société;Service;Titre;Rue (bureau);Rue (bureau) 2;"
     "Ville (bureau);Dép/Région (bureau);Code postal (bureau);Pays/Région (bureau);Télécopie (bureau);"
     "Téléphone (bureau);Tél. mobile;Récepteur de radiomessagerie;Adresse de messagerie;Catégories;Notes;"
     "Page Web",
     "-,FirstName,FirstName,LastName,-,Company,-,Title,Address,Address,City,State,Zip,Country,Fax,Phone,"
     "DirectPhone,Paget,Mail,KeyWords,-,HomePage"},
    {"office suite, Spanish",
     "Tratamiento,Nombre,Segundo nombre,Apellidos,Organización,Departamento,Puesto,Calle del trabajo,"
     "Ciudad de trabajo,Provincia o estado de trabajo,Código postal del trabajo,País o región del trabajo,"
     "Teléfono del trabajo,Móvil,Fax del trabajo,Dirección de correo electrónico,Categorías,Notas,Página web",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Mail,"
     "KeyWords,-,HomePage"},
    {"office suite, Italian",
     "Titolo,Nome,Secondo nome,Cognome,Società,Reparto,Posizione,Via (uff.),Città (uff.),Provincia (uff.),"
     "CAP (uff.),Paese (uff.),Telefono (uff.),Cellulare,Fax (uff.),Cercapersone,Indirizzo posta elettronica,"
     "Categorie,Note,Pagina Web",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Paget,"
     "Mail,KeyWords,-,HomePage"},
    {"office suite, Dutch",
     "Titel;Voornaam;Middelste naam;Achternaam;Bedrijf;Afdeling;Functie;Werkadres, straat;Werkadres, plaats;"
     "Werkadres, provincie;Werkadres, postcode;Werkadres, land/regio;Telefoon op werk;Mobiele telefoon;"
     "Fax op werk;Pieper;E-mailadres;Categorieën;Notities;Webpagina",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Paget,"
     "Mail,KeyWords,-,HomePage"},
    {"office suite, Portuguese",
     "Tratamento,Nome,Segundo Nome,Sobrenome,Empresa,Departamento,Cargo,Rua do endereço comercial,"
     "Cidade do endereço comercial,Estado do endereço comercial,CEP do endereço comercial,"
     "País/Região do endereço comercial,Telefone comercial,Telefone celular,Fax comercial,Pager,"
     "Endereço de email,Categorias,Anotações,Página da Web",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Paget,"
     "Mail,KeyWords,-,HomePage"},
    {"office suite, Polish",
     "Tytuł,Imię,Drugie imię,Nazwisko,Firma,Dział,Stanowisko,Adres służbowy - ulica,"
     "Adres służbowy - miejscowość,Adres służbowy - województwo,Adres służbowy - kod pocztowy,"
     "Adres służbowy - kraj/region,Telefon służbowy,Telefon komórkowy,Faks służbowy,Pager,Adres e-mail,"
     "Kategorie,Notatki,Strona sieci Web",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Paget,"
     "Mail,KeyWords,-,HomePage"},
    {"office suite, Swedish",
     "Titel;Förnamn;Mellannamn;Efternamn;Företag;Avdelning;Befattning;Gatuadress, arbete;Ort, arbete;"
     "Region, arbete;Postnummer, arbete;Land, arbete;Telefon, arbete;Mobiltelefon;Fax, arbete;Personsökare;"
     "E-postadress;Kategorier;Anteckningar;Webbsida",
     "-,FirstName,FirstName,LastName,Company,-,Title,Address,City,State,Zip,Country,Phone,DirectPhone,Fax,Paget,"
     "Mail,KeyWords,-,HomePage"},
    {"web address book, numbered titles",
     "Name,Given Name,Additional Name,Family Name,Name Prefix,Nickname,Birthday,Notes,Group Membership,"
     "E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Phone 2 - Value,Address 1 - Formatted,"
     "Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,"
     "Address 1 - Country,Address 1 - Extended Address,Organization 1 - Name,Organization 1 - Title,"
     "Website 1 - Value",
     "-,FirstName,FirstName,LastName,-,-,-,-,-,-,Mail,-,Phone,DirectPhone,-,Address,City,-,State,Zip,Country,"
     "Address,Company,Title,HomePage"},
    {"web address book, its newer titles: only the formatted address",
     "First Name,Middle Name,Last Name,Name Prefix,Organization Name,Organization Title,"
     "Organization Department,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,"
     "Address 1 - Formatted,Labels",
     "FirstName,FirstName,LastName,-,Company,Title,-,-,Mail,-,Phone,Address,-"},
    // "Title" here is the job title: the file has no other, and no name follows it.
    {"web mail service",
     "First Name,Middle Name,Last Name,Nickname,Email,Category,Home,Work,Pager,Fax,Mobile,Primary,"
     "Alternate Email 1,Personal Website,Business Website,Title,Company,Work Address,Work City,Work State,"
     "Work ZIP,Work Country,Home Address,Home City,Birthday,Comments",
     "FirstName,FirstName,LastName,-,Mail,KeyWords,-,Phone,Paget,Fax,DirectPhone,-,-,-,HomePage,Title,Company,"
     "Address,City,State,Zip,Country,-,-,-,-"},
    {"spreadsheet, German", "Vorname;Nachname;Firma;E-Mail;Telefon;Ort",
     "FirstName,LastName,Company,Mail,Phone,City"},
    {"case and accents ignored", "PRENOM;nom;SOCIETE;telephone (BUREAU);Adresse De Messagerie;STRASSE;Ciudad",
     "FirstName,LastName,Company,Phone,Mail,Address,City"},
    {"a home address only, taken", "First Name,Last Name,Home Street,Home Street 2,Home City,Home Phone",
     "FirstName,LastName,Address,Address,City,Phone"},
    {"a title before a name is a prefix", "Title,Last Name,Company", "-,LastName,Company"},
    {"a title after the names is the job title", "Last Name,First Name,Title,Company",
     "LastName,FirstName,Title,Company"},
    {"a title beside a job title is a prefix", "Company,Title,Job Title", "Company,-,Title"},
};

// Writes a mapping in the form of HeaderCase::fields. Each column adds at least "-", so an empty
// string can only mean that no column was written yet, and no comma is due. LastName, nothing,
// City gives "LastName,-,City"; a mapping without columns gives an empty string.
std::string FieldsOf(const ColumnMapping& mapping) {
    std::string out;
    // The enum value serves as the index into kFieldNames, so the names must stay in the order of
    // ContactField, or a right mapping would be spelled wrongly here.
    for (const std::optional<ContactField>& f : mapping)
        out += (out.empty() ? "" : ",") + std::string(f ? kFieldNames[static_cast<std::size_t>(*f)] : "-");
    return out;
}

} // namespace

TEST(ColumnMapping, TheTitlesOfEachExportAndLanguage) {
    for (const HeaderCase& c : kHeaders) {
        // The text ends with the last title, without a line end or any row, and the header must
        // still be complete.
        const CsvReader reader(c.header);
        // A failure does not end the loop, so one run shows each header that goes wrong.
        EXPECT_EQ(FieldsOf(GuessMapping(reader.Header())), c.fields) << c.source;
    }
}

// Each title of the table is found as itself; no two of them fold alike, so no entry hides another.
TEST(ColumnMapping, EveryTitleOnceAndFound) {
    // From a folded key to the title that took it first, kept so that a clash can name both
    // titles.
    std::map<std::string, std::string_view> keys;
    for (const ColumnTitle& t : KnownColumnTitles()) {
        // On a clash emplace changes nothing and returns the entry already there, which is why the
        // message can read the earlier title from it.
        const auto [at, added] = keys.emplace(TitleKey(t.title), t.title);
        EXPECT_TRUE(added) << t.title << " folds as " << at->second;
        // Compares addresses, not texts: the lookup has to end at this very entry. That works only
        // while KnownColumnTitles gives access to the same table that FindColumnTitle searches,
        // and not to a copy.
        EXPECT_EQ(FindColumnTitle(t.title), &t) << t.title;
    }
    EXPECT_EQ(TitleKey("E-Mail-Adresse"), "emailadresse");
    // Spaces, the hyphen and the slash vanish, and the Polish letters become plain ones, ł
    // included, which is a letter of its own and not an l with a separable accent.
    EXPECT_EQ(TitleKey("Adres służbowy - kraj/region"), "adressluzbowykrajregion");
    EXPECT_FALSE(FindColumnTitle("Kundennummer"));
}

// Street lines come as lines of one address, names as words of one name.
TEST(ColumnMapping, StreetLinesJoinWithALineBreak) {
    // Two columns go to FirstName and two to Address. The home address has no place, because the
    // header also has a work address.
    CsvReader reader("First Name,Middle Name,Work Address,Work Address 2,Home Address\r\n"
                     "Ana,Maria,Hauptstr. 1,Hinterhaus,Elsewhere 2\r\n");
    // Separate from the reader's own report, so it holds just what was left out in making this one
    // contact.
    ReadReport report;
    const Contact c = ContactFromRow(*reader.NextRow(), reader.Header(), GuessMapping(reader.Header()), report);
    EXPECT_EQ(c[F::FirstName], "Ana Maria");
    EXPECT_EQ(c[F::Address], "Hauptstr. 1\r\nHinterhaus");
    // The value that was dropped is counted under its column's title as the file spells it.
    EXPECT_EQ(report.ignored, (std::map<std::string, std::size_t>{{"Home Address", 1}}));
}

// Runs the two steps in the order they depend on: GuessMapping places what it can by title, then
// ValueTally looks at the cells of columns still without a field.
TEST(ColumnMapping, ValuesTellWhereColumnsOfUnknownTitlesGo) {
    struct Case {
        const char* what;
        std::vector<std::string> header;
        // Each row has as many cells as the header, with "" for an empty one.
        std::vector<std::vector<std::string>> rows;
        // The complete mapping after both steps, so it also includes columns that were placed by
        // their title.
        const char* fields;
    };
    // In the first case the second phone column becomes DirectPhone because Phone is already
    // taken. In the second, column x has nine mail addresses among ten values, which is enough,
    // while y has two among its three non-empty ones. In the third, "E-mail" holds the field Mail,
    // so "Other" gets nothing despite its address. In the last, five digits are too few for a
    // phone number.
    const Case cases[] = {
        {"mail, phone and web addresses; a date and a word are nothing",
         {"Kontakt", "Ruf", "Netz", "Datum", "Notiz", "Ruf 2"},
         {{"a@b.de", "+49 30 1234567", "https://b.de", "2024-05-17", "hallo", "030/123 45 67"},
          {"mailto:c@d.org", "(030) 765-4321", "www.d.org", "17.05.2024", "", "555-010-0199"}},
         "Mail,Phone,HomePage,-,-,DirectPhone"},
        {"nine in ten are enough, two in three are not",
         {"x", "y"},
         {{"a@b.de", "a@b.de"}, {"b@b.de", "b@b.de"}, {"c@b.de", "none"}, {"d@b.de", ""}, {"e@b.de", ""},
          {"f@b.de", ""}, {"g@b.de", ""}, {"h@b.de", ""}, {"i@b.de", ""}, {"n/a", ""}},
         "Mail,-"},
        {"a field already taken by a title, or a known title, is not guessed",
         {"E-mail", "Secondary Email", "Other"},
         {{"a@b.de", "b@b.de", "c@b.de"}},
         "Mail,-,-"},
        {"short numbers and empty columns are nothing", {"Nr", "Leer"}, {{"12345", ""}, {"23", ""}}, "-,-"},
    };
    for (const Case& c : cases) {
        // Not const, since the guess below writes its finds into it.
        ColumnMapping mapping = GuessMapping(c.header);
        ValueTally tally(c.header.size());
        // The decision rests on the share of matching values in a column, so the rows are all
        // added before Guess is called.
        for (const std::vector<std::string>& row : c.rows)
            tally.Add(row);
        // Does two things: it fills free columns of the mapping in place and returns the indexes
        // of those it filled.
        const std::vector<std::size_t> guessed = tally.Guess(c.header, mapping);
        EXPECT_EQ(FieldsOf(mapping), c.fields) << c.what;
        std::vector<std::size_t> sent;
        // Made afresh, because the first mapping no longer shows which columns the titles had
        // placed.
        const ColumnMapping byTitles = GuessMapping(c.header);
        for (std::size_t i = 0; i < mapping.size(); ++i)
            if (mapping[i] && !byTitles[i])
                sent.push_back(i);
        // The returned list must name exactly the columns gained, in ascending order. In the third
        // case it is empty, as the one mapped column came from its title.
        EXPECT_EQ(guessed, sent) << c.what;
    }
}
