/*
 * Matches the column titles found in contact exports and spreadsheets to the fields of a contact.
 * A constant table, written with To, Out and NameTitle, says for each title whether it names a
 * field, is knowingly ignored, or has a sense that depends on the other columns. TitleKey reduces
 * a title to a folded key without blanks and punctuation, and FindColumnTitle uses that key on
 * both sides, for the table's titles once and for the asked title on each call. Lookups hand out
 * pointers, and KnownColumnTitles a view, into the table itself, which lasts while the program
 * runs.
 */
#include "directory/exchange/ColumnTitles.h"
#include "dataset/SearchFold.h"
#include <unordered_map>

namespace exchange {
namespace {

using F = ContactField;

// An entry whose title names a field outright. The rank only matters between columns of one file
// that ask for the same field: GuessMapping keeps the lowest rank present and drops the rest. With
// "Business Phone" (0), "Primary Phone" (1) and "Home Phone" (2) together, Phone comes from the
// first alone; in a file that has only "Home Phone", rank 2 is the best there is and the column is
// used. A home title entered with rank 0 would be mapped beside the work column instead of giving
// way to it.
constexpr ColumnTitle To(std::string_view title, F field, std::uint8_t rank = 0) {
    // The members are given in the order ColumnTitle declares them, so a change of that order has
    // to be followed here and in the two helpers below. The title is a view of the text passed in,
    // which is why the table uses string literals: their storage outlasts every lookup.
    return {title, TitleMeaning::Field, field, rank};
}
// An entry for a title that is understood but has no field to go to. This is not the same as
// leaving the title out of the table: ValueTally::Guess judges a column by its values only when
// FindColumnTitle returns null. Without the entry for "E-mail 2 Address", a file with no other
// mail column would have that column sent to Mail because its values look like mail addresses.
// With it the lookup succeeds, GuessMapping skips the column, and it stays unmapped through both
// steps.
constexpr ColumnTitle Out(std::string_view title) {
    // Field and rank are not given, so they say nothing about such an entry; code that reads an
    // entry has to test the meaning first, as GuessMapping does before it looks at either.
    return {title, TitleMeaning::LeftOut};
}
// An entry for a title such as "Title", "Titel" or "Titre", which can stand for the form of
// address or for the job. The table cannot tell, so GuessMapping decides from the whole header. In
// "Title, First Name, Last Name" a first name follows directly and the column is left out. In
// "First Name, Last Name, Title" nothing follows, so it goes to the Title field. A file that also
// has "Job Title" leaves it out wherever it stands.
constexpr ColumnTitle NameTitle(std::string_view title) {
    // The field is what the column gets when it turns out to be the job title. The separate
    // meaning keeps that open: marked as a plain field, "Title" would be taken for the job even
    // right before the first name.
    return {title, TitleMeaning::NameTitle, F::Title};
}

// Ranks: 0 work or general, 1 a second choice of the same (a primary phone, a formatted address), 2 home.
// Each title once: the table's test finds two titles that compare equal.
constexpr ColumnTitle kTitles[] = {
    // The directory's own field names.
    To("LastName", F::LastName), To("FirstName", F::FirstName), To("Company", F::Company),
    To("KeyWords", F::KeyWords), To("Phone", F::Phone), To("DirectPhone", F::DirectPhone), To("Fax", F::Fax),
    NameTitle("Title"), To("MeetingDate", F::MeetingDate), To("MeetingLocal", F::MeetingLocal),
    To("Address", F::Address), To("City", F::City), To("Zip", F::Zip), To("State", F::State),
    To("Country", F::Country), To("Mail", F::Mail), To("Paget", F::Paget), To("HomePage", F::HomePage),
    Out("ExeName"),

    // English: a common office suite's contact export, a common desktop mail client's, common web address
    // books' and web mail services', and spreadsheets' usual titles.
    To("Family Name", F::LastName), To("Surname", F::LastName),
    To("Given Name", F::FirstName), To("Middle Name", F::FirstName), To("Additional Name", F::FirstName),
    To("Company Name", F::Company), To("Organization", F::Company), To("Organisation", F::Company),
    To("Organization 1 - Name", F::Company), To("Organization Name", F::Company),
    To("Categories", F::KeyWords), To("Category", F::KeyWords),
    To("Telephone", F::Phone), To("Business Phone", F::Phone), To("Work Phone", F::Phone), To("Work", F::Phone),
    To("Phone 1 - Value", F::Phone), To("Primary Phone", F::Phone, 1), To("Primary", F::Phone, 1),
    To("Company Main Phone", F::Phone, 1), To("Home Phone", F::Phone, 2), To("Home", F::Phone, 2),
    To("Mobile Phone", F::DirectPhone), To("Mobile", F::DirectPhone), To("Cell Phone", F::DirectPhone),
    To("Mobile Number", F::DirectPhone), To("Phone 2 - Value", F::DirectPhone),
    To("Business Phone 2", F::DirectPhone, 1),
    To("Business Fax", F::Fax), To("Work Fax", F::Fax), To("Fax Number", F::Fax), To("Home Fax", F::Fax, 2),
    To("Pager", F::Paget), To("Pager Number", F::Paget),
    To("Job Title", F::Title), To("Organization 1 - Title", F::Title), To("Organization Title", F::Title),
    To("Meeting Place", F::MeetingLocal),
    To("Street", F::Address), To("Business Street", F::Address), To("Business Street 2", F::Address),
    To("Business Street 3", F::Address), To("Business Address", F::Address), To("Work Street", F::Address),
    To("Work Address", F::Address), To("Work Address 2", F::Address), To("Address 1 - Street", F::Address),
    To("Address 1 - Extended Address", F::Address), To("Address 1 - Formatted", F::Address, 1),
    To("Home Street", F::Address, 2), To("Home Street 2", F::Address, 2), To("Home Street 3", F::Address, 2),
    To("Home Address", F::Address, 2), To("Home Address 2", F::Address, 2),
    To("Business City", F::City), To("Work City", F::City), To("Address 1 - City", F::City),
    To("Home City", F::City, 2),
    To("Zip Code", F::Zip), To("Postal Code", F::Zip), To("Postcode", F::Zip), To("Business Postal Code", F::Zip),
    To("Work ZipCode", F::Zip), To("Work Zip", F::Zip), To("Address 1 - Postal Code", F::Zip),
    To("Home Postal Code", F::Zip, 2), To("Home ZipCode", F::Zip, 2), To("Home Zip", F::Zip, 2),
    To("Region", F::State), To("Province", F::State), To("Business State", F::State), To("Work State", F::State),
    To("Address 1 - Region", F::State), To("Home State", F::State, 2),
    To("Country/Region", F::Country), To("Business Country", F::Country),
    To("Business Country/Region", F::Country), To("Work Country", F::Country),
    To("Address 1 - Country", F::Country), To("Home Country", F::Country, 2),
    To("Home Country/Region", F::Country, 2),
    To("E-mail", F::Mail), To("E-mail Address", F::Mail), To("E-mail 1 - Value", F::Mail),
    To("Primary Email", F::Mail),
    To("Web Page", F::HomePage), To("Web Site", F::HomePage), To("URL", F::HomePage),
    To("Website 1 - Value", F::HomePage), To("Web Address", F::HomePage), To("Web Page 1", F::HomePage),
    To("Business Website", F::HomePage), To("Personal Website", F::HomePage, 2),
    Out("Name"), Out("Name Prefix"), Out("Prefix"), Out("Salutation"), Out("Suffix"), Out("Name Suffix"),
    Out("Display Name"), Out("Nickname"), Out("Screen Name"), Out("File As"), Out("Initials"),
    Out("Department"), Out("Organization Department"), Out("Organization 1 - Department"), Out("Profession"),
    Out("Notes"), Out("Comments"), Out("Birthday"), Out("Anniversary"), Out("Birth Year"), Out("Birth Month"),
    Out("Secondary Email"), Out("E-mail 2 Address"), Out("E-mail 3 Address"),
    Out("E-mail 2 - Value"), Out("E-mail Type"), Out("E-mail 1 - Type"), Out("E-mail 1 - Label"),
    Out("E-mail Display Name"), Out("Alternate Email 1"), Out("Alternate Email 2"), Out("Phone 1 - Type"),
    Out("Phone 1 - Label"), Out("Phone 3 - Value"), Out("Other Phone"), Out("Car Phone"), Out("Web Page 2"),
    Out("Custom 1"), Out("Custom 2"), Out("Custom 3"), Out("Custom 4"), Out("Group Membership"),
    Out("Labels"), Out("Photo"), Out("Business Address PO Box"), Out("Address 1 - PO Box"),
    Out("Address 1 - Type"), Out("Address 1 - Label"), Out("Other Street"), Out("Other City"),

    // German: the office suite's and the mail client's exports, and spreadsheets' titles.
    To("Nachname", F::LastName), To("Vorname", F::FirstName), To("Weitere Vornamen", F::FirstName),
    To("Zweiter Vorname", F::FirstName),
    To("Firma", F::Company), To("Unternehmen", F::Company), To("Kategorien", F::KeyWords),
    To("Stichwörter", F::KeyWords),
    To("Telefon geschäftlich", F::Phone), To("Tel. dienstlich", F::Phone), To("Telefon", F::Phone),
    To("Haupttelefon", F::Phone, 1), To("Telefon Firma", F::Phone, 1), To("Telefon privat", F::Phone, 2),
    To("Tel. privat", F::Phone, 2),
    To("Mobiltelefon", F::DirectPhone), To("Mobil-Tel.-Nr.", F::DirectPhone), To("Mobil", F::DirectPhone),
    To("Handy", F::DirectPhone), To("Durchwahl", F::DirectPhone),
    To("Telefon geschäftlich 2", F::DirectPhone, 1),
    To("Fax geschäftlich", F::Fax), To("Fax-Nummer", F::Fax), To("Telefax", F::Fax), To("Fax privat", F::Fax, 2),
    To("Pager-Nummer", F::Paget),
    To("Position", F::Title), To("Arbeitstitel", F::Title), To("Funktion", F::Title), NameTitle("Titel"),
    To("Straße geschäftlich", F::Address), To("Straße geschäftlich 2", F::Address),
    To("Straße geschäftlich 3", F::Address), To("Dienstlich: Adresse", F::Address),
    To("Dienstlich: Adresszusatz", F::Address), To("Straße", F::Address), To("Adresse", F::Address),
    To("Anschrift", F::Address), To("Straße privat", F::Address, 2), To("Straße privat 2", F::Address, 2),
    To("Straße privat 3", F::Address, 2), To("Privat: Adresse", F::Address, 2),
    To("Privat: Adresszusatz", F::Address, 2),
    To("Ort geschäftlich", F::City), To("Dienstlich: Ort", F::City), To("Ort", F::City), To("Stadt", F::City),
    To("Ort privat", F::City, 2), To("Privat: Ort", F::City, 2),
    To("Postleitzahl geschäftlich", F::Zip), To("Dienstlich: PLZ", F::Zip), To("PLZ", F::Zip),
    To("Postleitzahl", F::Zip), To("Postleitzahl privat", F::Zip, 2), To("Privat: PLZ", F::Zip, 2),
    To("Region geschäftlich", F::State), To("Dienstlich: Bundesland", F::State), To("Bundesland", F::State),
    To("Bundesland/Kanton privat", F::State, 2), To("Privat: Bundesland", F::State, 2),
    To("Land/Region geschäftlich", F::Country), To("Dienstlich: Land", F::Country), To("Land", F::Country),
    To("Land/Region privat", F::Country, 2), To("Privat: Land", F::Country, 2),
    To("E-Mail-Adresse", F::Mail), To("Primäre E-Mail-Adresse", F::Mail),
    To("Webseite", F::HomePage), To("Webseite 1", F::HomePage), To("Internetseite", F::HomePage),
    To("Homepage geschäftlich", F::HomePage),
    Out("Anrede"), Out("Namenszusatz"), Out("Anzeigename"), Out("Spitzname"), Out("Abteilung"),
    Out("Beruf"), Out("Notizen"), Out("Bemerkung"), Out("Bemerkungen"), Out("Geburtstag"),
    Out("Geburtsjahr"), Out("Geburtsmonat"), Out("Jahrestag"), Out("E-Mail 2: Adresse"),
    Out("E-Mail 3: Adresse"), Out("E-Mail-Typ"), Out("E-Mail: Angezeigter Name"),
    Out("Sekundäre E-Mail-Adresse"), Out("Webseite 2"), Out("Weiteres Telefon"), Out("Autotelefon"),
    Out("Postfach geschäftlich"), Out("Weitere Straße"), Out("Weiterer Ort"),

    // French: the office suite's and the mail client's exports.
    To("Nom", F::LastName), To("Nom de famille", F::LastName), To("Prénom", F::FirstName),
    To("Deuxième prénom", F::FirstName),
    To("Société", F::Company), To("Entreprise", F::Company), To("Organisme", F::Company),
    To("Mots clés", F::KeyWords),
    To("Téléphone (bureau)", F::Phone), To("Tél. professionnel", F::Phone),
    To("Téléphone professionnel", F::Phone), To("Téléphone principal", F::Phone, 1),
    To("Téléphone société", F::Phone, 1), To("Téléphone (domicile)", F::Phone, 2),
    To("Tél. personnel", F::Phone, 2), To("Téléphone personnel", F::Phone, 2),
    To("Tél. mobile", F::DirectPhone), To("Portable", F::DirectPhone), To("Téléphone mobile", F::DirectPhone),
    To("Mobile (tél.)", F::DirectPhone), To("Téléphone 2 (bureau)", F::DirectPhone, 1),
    To("Télécopie (bureau)", F::Fax), To("Télécopie", F::Fax), To("Télécopie (domicile)", F::Fax, 2),
    To("Récepteur de radiomessagerie", F::Paget), To("Bip", F::Paget),
    To("Fonction", F::Title), NameTitle("Titre"),
    To("Rue (bureau)", F::Address), To("Rue (bureau) 2", F::Address), To("Rue (bureau) 3", F::Address),
    To("Adresse professionnelle", F::Address), To("Adresse professionnelle 2", F::Address), To("Rue", F::Address),
    To("Rue (domicile)", F::Address, 2), To("Rue (domicile) 2", F::Address, 2),
    To("Rue (domicile) 3", F::Address, 2), To("Adresse privée", F::Address, 2),
    To("Adresse privée 2", F::Address, 2),
    To("Ville (bureau)", F::City), To("Ville", F::City), To("Ville (domicile)", F::City, 2),
    To("Code postal (bureau)", F::Zip), To("Code postal", F::Zip), To("Code postal (domicile)", F::Zip, 2),
    To("Dép/Région (bureau)", F::State), To("Département", F::State),
    To("Dép/Région (domicile)", F::State, 2),
    To("Pays/Région (bureau)", F::Country), To("Pays (bureau)", F::Country), To("Pays", F::Country),
    To("Pays/Région", F::Country), To("Pays/Région (domicile)", F::Country, 2),
    To("Pays (domicile)", F::Country, 2),
    To("Adresse de messagerie", F::Mail), To("Adresse électronique", F::Mail),
    To("Adresse électronique principale", F::Mail), To("Courriel", F::Mail),
    To("Page Web", F::HomePage), To("Site Web", F::HomePage), To("Site Web 1", F::HomePage),
    Out("Civilité"), Out("Suffixe"), Out("Nom à afficher"), Out("Surnom"), Out("Service"),
    Out("Anniversaire"), Out("Adresse de messagerie 2"), Out("Adresse de messagerie 3"),
    Out("Type de messagerie"), Out("Nom complet de l'adresse de messagerie"),
    Out("Adresse électronique secondaire"), Out("Site Web 2"), Out("Téléphone (autre)"),
    Out("Rue (autre)"), Out("Ville (autre)"),

    // Spanish: the office suite's export.
    To("Apellidos", F::LastName), To("Apellido", F::LastName), To("Nombre", F::FirstName),
    To("Segundo nombre", F::FirstName),
    To("Organización", F::Company), To("Empresa", F::Company), To("Compañía", F::Company),
    To("Categorías", F::KeyWords), To("Palabras clave", F::KeyWords),
    To("Teléfono del trabajo", F::Phone), To("Teléfono", F::Phone), To("Teléfono principal", F::Phone, 1),
    To("Número de centralita de la organización", F::Phone, 1), To("Particular", F::Phone, 2),
    To("Teléfono particular", F::Phone, 2),
    To("Móvil", F::DirectPhone), To("Teléfono móvil", F::DirectPhone),
    To("Fax del trabajo", F::Fax), To("Fax particular", F::Fax, 2), To("Buscapersonas", F::Paget),
    To("Puesto", F::Title), To("Cargo", F::Title),
    To("Calle del trabajo", F::Address), To("Calle del trabajo 2", F::Address),
    To("Calle del trabajo 3", F::Address), To("Dirección", F::Address), To("Calle", F::Address),
    To("Calle del domicilio", F::Address, 2),
    To("Ciudad de trabajo", F::City), To("Ciudad", F::City), To("Ciudad del domicilio", F::City, 2),
    To("Código postal del trabajo", F::Zip), To("Código postal", F::Zip),
    To("Código postal del domicilio", F::Zip, 2),
    To("Provincia o estado de trabajo", F::State), To("Provincia", F::State), To("Estado", F::State),
    To("Provincia o estado del domicilio", F::State, 2),
    To("País o región del trabajo", F::Country), To("País", F::Country),
    To("País o región del domicilio", F::Country, 2),
    To("Dirección de correo electrónico", F::Mail), To("Correo electrónico", F::Mail),
    To("Página web", F::HomePage), To("Sitio web", F::HomePage),
    Out("Tratamiento"), Out("Sufijo"), Out("Departamento"), Out("Notas"), Out("Cumpleaños"),
    Out("Dirección de correo electrónico 2"), Out("Dirección del correo electrónico 3"), Out("Otro teléfono"),

    // Italian: the office suite's export.
    To("Cognome", F::LastName), To("Nome", F::FirstName), To("Secondo nome", F::FirstName),
    To("Società", F::Company), To("Azienda", F::Company), To("Categorie", F::KeyWords),
    To("Parole chiave", F::KeyWords),
    To("Ufficio", F::Phone), To("Telefono (uff.)", F::Phone), To("Telefono ufficio", F::Phone),
    To("Telefono principale", F::Phone, 1), To("Abitazione", F::Phone, 2),
    To("Telefono (ab.)", F::Phone, 2), To("Telefono abitazione", F::Phone, 2),
    To("Cellulare", F::DirectPhone), To("Telefono cellulare", F::DirectPhone),
    To("Telefono (uff.) 2", F::DirectPhone, 1),
    To("Fax (uff.)", F::Fax), To("Fax ufficio", F::Fax), To("Fax (ab.)", F::Fax, 2), To("Cercapersone", F::Paget),
    To("Posizione", F::Title), To("Qualifica", F::Title), NameTitle("Titolo"),
    To("Via (uff.)", F::Address), To("Via (uff.) 2", F::Address), To("Via (uff.) 3", F::Address),
    To("Indirizzo (uff.)", F::Address), To("Indirizzo", F::Address), To("Via (ab.)", F::Address, 2),
    To("Indirizzo (ab.)", F::Address, 2),
    To("Città (uff.)", F::City), To("Città", F::City), To("Città (ab.)", F::City, 2),
    To("CAP (uff.)", F::Zip), To("CAP", F::Zip), To("Codice postale", F::Zip), To("CAP (ab.)", F::Zip, 2),
    To("Provincia (uff.)", F::State), To("Regione", F::State), To("Provincia (ab.)", F::State, 2),
    To("Paese (uff.)", F::Country), To("Paese/Area geografica (uff.)", F::Country), To("Paese", F::Country),
    To("Nazione", F::Country), To("Paese (ab.)", F::Country, 2),
    To("Paese/Area geografica (ab.)", F::Country, 2),
    To("Indirizzo posta elettronica", F::Mail), To("Indirizzo e-mail", F::Mail),
    To("Posta elettronica", F::Mail), To("Sito Web", F::HomePage),
    Out("Suffisso"), Out("Reparto"), Out("Note"), Out("Compleanno"), Out("Indirizzo posta elettronica 2"),

    // Dutch: the office suite's export.
    To("Achternaam", F::LastName), To("Voornaam", F::FirstName), To("Middelste naam", F::FirstName),
    To("Bedrijf", F::Company), To("Organisatie", F::Company), To("Categorieën", F::KeyWords),
    To("Trefwoorden", F::KeyWords),
    To("Telefoon op werk", F::Phone), To("Telefoon werk", F::Phone), To("Telefoon", F::Phone),
    To("Hoofdtelefoon", F::Phone, 1), To("Telefoon thuis", F::Phone, 2),
    To("Mobiele telefoon", F::DirectPhone), To("Mobiel", F::DirectPhone),
    To("Telefoon op werk 2", F::DirectPhone, 1),
    To("Fax op werk", F::Fax), To("Fax werk", F::Fax), To("Fax thuis", F::Fax, 2), To("Pieper", F::Paget),
    To("Functie", F::Title),
    To("Werkadres, straat", F::Address), To("Werkadres, straat 2", F::Address),
    To("Werkadres, straat 3", F::Address), To("Straat", F::Address), To("Adres", F::Address),
    To("Huisadres, straat", F::Address, 2), To("Huisadres, straat 2", F::Address, 2),
    To("Werkadres, plaats", F::City), To("Plaats", F::City), To("Woonplaats", F::City),
    To("Huisadres, plaats", F::City, 2),
    To("Werkadres, postcode", F::Zip), To("Huisadres, postcode", F::Zip, 2),
    To("Werkadres, provincie", F::State), To("Provincie", F::State), To("Huisadres, provincie", F::State, 2),
    To("Werkadres, land/regio", F::Country), To("Land/regio", F::Country),
    To("Huisadres, land/regio", F::Country, 2),
    To("E-mailadres", F::Mail), To("Webpagina", F::HomePage),
    Out("Aanhef"), Out("Achtervoegsel"), Out("Afdeling"), Out("Notities"), Out("Verjaardag"),
    Out("E-mailadres 2"),

    // Portuguese: the office suite's export, as Brazil and Portugal write it.
    To("Sobrenome", F::LastName), To("Apelido", F::LastName), To("Nome próprio", F::FirstName),
    To("Segundo nome", F::FirstName), To("Nome do meio", F::FirstName), To("Companhia", F::Company),
    To("Palavras-chave", F::KeyWords),
    To("Telefone comercial", F::Phone), To("Telefone (emprego)", F::Phone), To("Telefone", F::Phone),
    To("Telefone principal", F::Phone, 1), To("Telefone residencial", F::Phone, 2),
    To("Telefone (residência)", F::Phone, 2),
    To("Telefone celular", F::DirectPhone), To("Celular", F::DirectPhone), To("Telemóvel", F::DirectPhone),
    To("Telefone comercial 2", F::DirectPhone, 1),
    To("Fax comercial", F::Fax), To("Fax (emprego)", F::Fax), To("Fax residencial", F::Fax, 2),
    NameTitle("Título"),
    To("Rua do endereço comercial", F::Address), To("Rua do endereço comercial 2", F::Address),
    To("Rua do endereço comercial 3", F::Address), To("Rua (emprego)", F::Address), To("Endereço", F::Address),
    To("Rua", F::Address), To("Rua do endereço residencial", F::Address, 2),
    To("Rua (residência)", F::Address, 2),
    To("Cidade do endereço comercial", F::City), To("Cidade (emprego)", F::City), To("Cidade", F::City),
    To("Localidade", F::City), To("Cidade do endereço residencial", F::City, 2),
    To("CEP do endereço comercial", F::Zip), To("Código postal (emprego)", F::Zip), To("CEP", F::Zip),
    To("CEP do endereço residencial", F::Zip, 2),
    To("Estado do endereço comercial", F::State), To("Distrito", F::State),
    To("Estado do endereço residencial", F::State, 2),
    To("País/Região do endereço comercial", F::Country), To("País/Região (emprego)", F::Country),
    To("País/Região do endereço residencial", F::Country, 2),
    To("Endereço de email", F::Mail),
    To("Endereço de correio electrónico", F::Mail), To("Página da Web", F::HomePage),
    Out("Tratamento"), Out("Sufixo"), Out("Anotações"), Out("Aniversário"), Out("Endereço de email 2"),

    // Polish: the office suite's export.
    To("Nazwisko", F::LastName), To("Imię", F::FirstName), To("Drugie imię", F::FirstName),
    To("Kategorie", F::KeyWords), To("Słowa kluczowe", F::KeyWords),
    To("Telefon służbowy", F::Phone), To("Telefon podstawowy", F::Phone, 1), To("Telefon domowy", F::Phone, 2),
    To("Telefon komórkowy", F::DirectPhone), To("Komórka", F::DirectPhone),
    To("Telefon służbowy 2", F::DirectPhone, 1),
    To("Faks służbowy", F::Fax), To("Faks", F::Fax), To("Faks domowy", F::Fax, 2),
    To("Stanowisko", F::Title), NameTitle("Tytuł"),
    To("Adres służbowy - ulica", F::Address), To("Adres służbowy - ulica 2", F::Address),
    To("Adres służbowy - ulica 3", F::Address), To("Ulica", F::Address),
    To("Adres domowy - ulica", F::Address, 2), To("Adres domowy - ulica 2", F::Address, 2),
    To("Adres służbowy - miejscowość", F::City), To("Miejscowość", F::City), To("Miasto", F::City),
    To("Adres domowy - miejscowość", F::City, 2),
    To("Adres służbowy - kod pocztowy", F::Zip), To("Kod pocztowy", F::Zip),
    To("Adres domowy - kod pocztowy", F::Zip, 2),
    To("Adres służbowy - województwo", F::State), To("Województwo", F::State),
    To("Adres domowy - województwo", F::State, 2),
    To("Adres służbowy - kraj/region", F::Country), To("Kraj", F::Country), To("Kraj/region", F::Country),
    To("Adres domowy - kraj/region", F::Country, 2),
    To("Adres e-mail", F::Mail), To("Strona sieci Web", F::HomePage), To("Strona WWW", F::HomePage),
    Out("Sufiks"), Out("Dział"), Out("Notatki"), Out("Urodziny"), Out("Adres e-mail 2"),

    // Swedish: the office suite's export.
    To("Efternamn", F::LastName), To("Förnamn", F::FirstName), To("Mellannamn", F::FirstName),
    To("Företag", F::Company), To("Kategorier", F::KeyWords), To("Nyckelord", F::KeyWords),
    To("Telefon, arbete", F::Phone), To("Arbetstelefon", F::Phone), To("Primär telefon", F::Phone, 1),
    To("Telefon, hem", F::Phone, 2), To("Hemtelefon", F::Phone, 2),
    To("Mobil (tel.)", F::DirectPhone), To("Telefon 2, arbete", F::DirectPhone, 1),
    To("Fax, arbete", F::Fax), To("Fax, hem", F::Fax, 2), To("Personsökare", F::Paget),
    To("Befattning", F::Title),
    To("Gatuadress, arbete", F::Address), To("Gatuadress 2, arbete", F::Address),
    To("Gatuadress 3, arbete", F::Address), To("Gatuadress", F::Address), To("Adress", F::Address),
    To("Gatuadress, hem", F::Address, 2), To("Gatuadress 2, hem", F::Address, 2),
    To("Ort, arbete", F::City), To("Postort", F::City), To("Ort, hem", F::City, 2),
    To("Postnummer, arbete", F::Zip), To("Postnummer", F::Zip), To("Postnummer, hem", F::Zip, 2),
    To("Region, arbete", F::State), To("Län", F::State), To("Region, hem", F::State, 2),
    To("Land, arbete", F::Country), To("Land, hem", F::Country, 2),
    To("E-postadress", F::Mail), To("E-post", F::Mail), To("Webbsida", F::HomePage),
    To("Webbplats", F::HomePage),
    Out("Avdelning"), Out("Anteckningar"), Out("Födelsedag"), Out("E-postadress 2"),
};

} // namespace

// Gives the whole table as a view, in the order it is written: the directory's own field names
// first, then the titles language by language. Left-out and name-prefix entries are in it too, so
// a caller that wants only titles leading to a field must filter by the meaning. A title that
// several languages share stands once, with one of them: "Telefon" is listed with the German
// titles and serves a Polish or Swedish file as well, so one language's rows are not its full
// list.
std::span<const ColumnTitle> KnownColumnTitles() {
    // The array converts to a span that carries its length, so adding rows needs no count to be
    // kept in step. The array has static storage, so the span may be kept.
    return kTitles;
}

// Makes the text by which two titles are compared. Differences in writing between programs vanish
// this way: "E-mail Address", "e-mail address" and "Email-Address" all give "emailaddress", and
// "first_name" finds the entry "FirstName" through "firstname". Digits count, so "Business Phone
// 2" gives "businessphone2" and stays apart from "Business Phone", which leads to another field. A
// rule changed here can make two rows of the table equal that were distinct before, and then one
// of them is no longer found.
std::string TitleKey(std::string_view title) {
    std::string key;
    // Folding has to come before the filter, which lets lower-case ASCII letters through and no
    // capitals: on the raw text "Mail" would shrink to "ail". Folding also takes accents off, so
    // "Prénom" and "Prenom" both end as "prenom" and a file written without accents is still
    // matched.
    for (char c : dataset::SearchFold(title)) {
        // Plain char may be signed, and then a byte such as 0xC3 is negative and would fail the
        // test against 0x80; the unsigned copy makes it 195. Each byte of a multi-byte UTF-8
        // character is 0x80 or above, so such a character is kept whole.
        const auto b = static_cast<unsigned char>(c);
        // Letters of other scripts stay; ASCII blanks and punctuation go.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || b >= 0x80)
            key += c;
    }
    // Can be empty, for an empty title or one like "---". The titles in the table each have a
    // letter, so none of them has an empty key, and such a column counts as unknown and is left to
    // the check of its values.
    return key;
}

// Finds the entry for a title as a file writes it, or null when no entry has the same key. Whole
// keys are compared, not parts: "Phone" is found, "Phone of assistant" is not. Null tells
// GuessMapping to leave the column open and ValueTally::Guess that it may judge it by value, so a
// left-out title returns its entry and not null. GuessMapping keeps the pointers past the call,
// which works because they refer to the constant table.
const ColumnTitle* FindColumnTitle(std::string_view title) {
    // Made once: every title folded as an import compares it.
    static const auto byKey = [] {
        // The keys are owned strings because TitleKey makes new text that the table does not hold;
        // the values only point at the entries. The map spares a walk that would fold several
        // hundred titles again for each column of a file.
        std::unordered_map<std::string, const ColumnTitle*> map;
        // The loop variable must be a reference: the address of a copy would dangle after its turn
        // of the loop. emplace keeps what is there already, so of two titles with one key the
        // earlier row would win and the later would never be found.
        for (const ColumnTitle& t : kTitles)
            map.emplace(TitleKey(t.title), &t);
        // The lambda is called at once and its result starts the static constant. The language
        // lets one thread build it while others wait, and after that the map is only read, so it
        // needs no lock.
        return map;
    }();
    // The asked title goes through the same TitleKey as the table's, which makes the two
    // comparable; a change to the key reaches both sides together. "WORK PHONE:" becomes
    // "workphone" and meets the row "Work Phone".
    const auto found = byKey.find(TitleKey(title));
    // The result points into kTitles, not into the map, and the caller must test it for null
    // before reading the meaning.
    return found == byKey.end() ? nullptr : found->second;
}

} // namespace exchange
