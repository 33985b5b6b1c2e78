/*
 * Builds contacts from one seeded random sequence and writes each both into an in-memory table and
 * as a row of a CSV file. Generator.Next returns a record as a list of texts, and GenerateContacts
 * stores them by position, so that list has to follow the field order of the contact table. The
 * CSV grows record by record, while the table file is saved once at the end.
 */
#include "ContactGen.h"
#include "directory/store/VNTRData.h"
#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Pick takes a roll modulo the list's size, so adding, removing or reordering entries in any of
// these lists changes the generated contacts.
constexpr std::array kFirst = {
    "Ann",  "Albert", "Alice", "Bob",    "Carla",  "David",  "Emma",  "Felix", "Grace",   "Hugo",   "Ines",
    "Jack", "Julia",  "Karl",  "Laura",  "Marc",   "Nina",   "Oscar", "Paula", "Quentin", "Rita",   "Simon",
    "Tina", "Ulrich", "Vera",  "Walter", "Xavier", "Yvonne", "Zoe",   "Jo",    "Antoine", "Beatrix"};
// Address books are dominated by a few surnames; many of them share their first eight letters.
constexpr std::array kSurname = {"Smith",    "Johnson",    "Williams",  "Brown",     "Jones",     "Miller",
                                 "Davis",    "Thompson",   "Thomas",    "Thomson",   "Anderson",  "Andersen",
                                 "Martin",   "Martinez",   "Robinson",  "Robertson", "Richardson", "Richards",
                                 "Harrison", "Harris",     "Mueller",   "Schmidt",   "Schneider", "Fischer",
                                 "Dubois",   "Durand",     "Lefebvre",  "Leroy",     "Moreau",    "Garcia",
                                 "Fernandez", "Gonzalez",  "Rossi",     "Russo",     "Ferrari",   "Jansen"};
// Joined with kEnd for made-up surnames and company names: 22 stems by 20 endings give 440
// pairings, some of them real names such as "John" + "son".
constexpr std::array kStem = {"John", "Smi", "Mar", "Dur", "Lef", "Ber", "Mor", "Gar", "Rob", "Wil", "Tay",
                              "And",  "Tho", "Whi", "Har", "Cla", "Lew", "Kin", "Wri", "Hil", "Sco", "Gre"};
constexpr std::array kEnd = {"son", "nes", "th", "tin", "and", "ebvre", "nard", "eau", "cia", "erts",
                             "lor", "ris", "rk",  "is",  "ght", "ams",   "ter",  "ez",  "ner", "wards"};
// Company names share their leading words.
constexpr std::array kCompanyWord = {"International", "Global",   "General",   "United",  "National",
                                     "Business",      "Consulting", "Services", "Systems", "Technologies"};
// Each suffix brings its own leading space, so it is appended directly.
constexpr std::array kCompanySuffix = {" Ltd", " & Co", " Inc", " GmbH", " SA", " Group"};
// Most mail goes to a few providers with long names.
constexpr std::array kProvider = {"mail.international-business.com", "post.telecom-provider.net",
                                  "users.university-town.edu", "gmail.com"};
// City and country are rolled separately, so a record may pair Paris with Canada.
constexpr std::array kCity = {"Paris",   "London",    "Berlin",  "Madrid",  "Rome",     "Oslo",
                              "Vienna",  "Prague",    "Lisbon",  "Dublin",  "Brussels", "Zurich",
                              "Geneva",  "Amsterdam", "Lyon",    "Milan",   "Munich",   "Boston",
                              "Chicago", "Denver",    "Seattle", "Toronto", "Montreal", "Austin"};
constexpr std::array kCountry = {"France",  "United Kingdom", "Germany", "Spain",    "Italy",
                                 "Norway",  "Austria",        "Czechia", "Portugal", "Ireland",
                                 "Belgium", "Switzerland",    "USA",     "Canada"};
constexpr std::array kTitle = {"Sales Manager", "Engineer",  "Director",     "Consultant",
                               "Accountant",    "CEO",       "Project Lead", "Buyer",
                               "Designer",      "Architect", "Assistant",    "Analyst"};
constexpr std::array kWord = {"hardware",  "software", "printing", "export", "legal",
                              "retail",    "design",   "food",     "energy", "transport",
                              "insurance", "medical",  "textile",  "tourism"};
constexpr std::array kStreet = {"Main Street", "Rue de la Paix",    "High Street", "Hauptstrasse",
                                "Via Roma",    "Gran Via",          "Church Road", "Station Road",
                                "Park Avenue", "Boulevard Voltaire"};

class Generator {
public:
    // The order of the rolls is part of the result: one more or one fewer shifts all the values
    // that follow.
    std::vector<std::string> Next() {
        const std::string first = Pick(kFirst);
        std::string last = LastName();
        if (Roll(20) == 0)
            last[0] = static_cast<char>(last[0] + ('a' - 'A')); // some names typed in small letters
        std::string company = Pick(kCompanyWord);
        // The roll is made once, before the loop, and adds one or two words to the first.
        for (unsigned words = 1 + Roll(2); words > 0; --words)
            company = company + " " + Pick(kCompanyWord);
        company += std::string(" ") + Pick(kStem) + Pick(kEnd) + Pick(kCompanySuffix);
        std::string domain;
        // Keeps letters only, in lower case: "Global Systems Smith & Co" gives
        // "globalsystemssmithco". The inner test drops the signs that lie between 'Z' and 'a' in
        // ASCII.
        for (char c : company)
            if (c >= 'A' && c <= 'z' && (c <= 'Z' || c >= 'a'))
                domain += static_cast<char>(c | 0x20);
        // A shorter name stays whole. Long leading words can use up the 24 letters, so different
        // companies may share a domain.
        domain = domain.substr(0, 24) + ".com";
        std::string mailBox = first + "." + last;
        for (char& c : mailBox)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
        const std::string mail = mailBox + "@" + (Roll(2) ? std::string(Pick(kProvider)) : domain);
        const std::string city = Pick(kCity);
        std::string date; // days, as a meeting between 2000 and 2024 at a whole minute, or none
        // One in five has no date. Day roll 100 and minute roll 720 give 36626.5, noon of that
        // day; the six decimals of to_string keep the minute to within a tenth of a second.
        if (Roll(5) != 0)
            date = std::to_string(36526 + Roll(9000) + Roll(1440) / 1440.0);
        // Matched to the table's fields by index. Where a roll picks "" first, the field is mostly
        // empty: Roll(3) fills it one time in three, Roll(4) one in four.
        return {last,
                first,
                company,
                std::string(Pick(kWord)) + " " + Pick(kWord),
                Phone(),
                Roll(2) ? Phone() : "",
                Roll(3) ? "" : Phone(),
                Pick(kTitle),
                date,
                Roll(2) ? city : "",
                std::to_string(1 + Roll(200)) + " " + Pick(kStreet),
                city,
                std::to_string(10000 + Roll(89999)),
                Roll(3) ? "" : "ST",
                Pick(kCountry),
                mail,
                Roll(4) ? "" : Phone(),
                "http://www." + domain,
                "C:\\Cards\\" + last + "_" + first + ".exe"};
    }

private:
    template <typename List> const char* Pick(const List& list) {
        return list[Roll(static_cast<unsigned>(list.size()))];
    }
    // Gives 0 to n - 1; n must not be 0. The standard fixes the output of mt19937 but not that of
    // its distributions, so a plain remainder keeps the numbers the same across libraries.
    unsigned Roll(unsigned n) { return static_cast<unsigned>(random_() % n); }
    // Three in four a common surname, one in three of those with a number as an import from another
    // system leaves them ("Thompson1234"); else a made-up one.
    std::string LastName() {
        if (Roll(4) == 0)
            return std::string(Pick(kStem)) + Pick(kEnd);
        std::string last = Pick(kSurname);
        // The number is not padded, so "Smith7" occurs as well as "Smith1234". About a quarter of
        // all last names end up with one.
        if (Roll(3) == 0)
            last += std::to_string(Roll(10000));
        return last;
    }
    std::string Phone() {
        // The longest number, "+98 999 999 9999", takes 16 characters and the closing null.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "+%u %03u %03u %04u", 1 + Roll(98), Roll(1000), Roll(1000),
                      Roll(10000));
        return buffer;
    }
    // Each Generator starts the same sequence again, so a small run yields the first contacts of a
    // larger one.
    std::mt19937 random_{20240101};
};

// Quotes every field and doubles inner quotes, so a comma or line break stays inside its field:
// a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

void GenerateContacts(std::size_t count, const std::string& tablePath, const std::string& csvPath) {
    // A table without indexes takes records at the end, which is what a generator needs.
    dataset::DataSet ds;
    {
        // Used only for its field definitions, and gone at the end of this block. A file of that
        // name would supply its own fields instead.
        TVNTRData schema(tablePath + ".schema"); // no such file: the empty contact table
        for (int i = 0; i < schema.DataSet().FieldCount(); ++i)
            ds.AddFieldDef(schema.DataSet().Fields(i).Def());
    }
    ds.CreateDataSet();
    // Binary mode keeps the line end a single '\n' on Windows too.
    std::FILE* csv = std::fopen(csvPath.c_str(), "wb");
    // Thrown before anything is generated, so no table file is written either.
    if (!csv)
        throw platform::Exception("Cannot create '" + csvPath + "'");
    const std::vector<std::string> names = ds.FieldNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        std::fprintf(csv, "%s%s", i ? "," : "", names[i].c_str());
    std::fputc('\n', csv);
    Generator generator;
    for (std::size_t n = 0; n < count; ++n) {
        const std::vector<std::string> values = generator.Next();
        ds.Append();
        for (std::size_t f = 0; f < values.size(); ++f) {
            dataset::Field& field = ds.Fields(static_cast<int>(f));
            // A date goes in as a number, not as text; an empty one is not set at all, and its CSV
            // field is "".
            const bool date = field.Type() == dataset::FieldType::DateTime;
            if (date && !values[f].empty())
                field.SetDateTime(std::stod(values[f]));
            else if (!date)
                field.SetText(values[f]);
            // Text is read back from the field, so the CSV carries what the table holds rather
            // than what was generated.
            std::fprintf(csv, "%s%s", f ? "," : "", CsvField(date ? values[f] : field.Text()).c_str());
        }
        std::fputc('\n', csv);
        ds.Post();
    }
    std::fclose(csv);
    // All records stay in memory until here, so memory use grows with count.
    ds.SaveToFile(tablePath);
}
