#include "ContactGen.h"
#include "directory/store/VNTRData.h"
#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::array kFirst = {
    "Ann",  "Albert", "Alice", "Bob",    "Carla",  "David",  "Emma",  "Felix", "Grace",   "Hugo",   "Ines",
    "Jack", "Julia",  "Karl",  "Laura",  "Marc",   "Nina",   "Oscar", "Paula", "Quentin", "Rita",   "Simon",
    "Tina", "Ulrich", "Vera",  "Walter", "Xavier", "Yvonne", "Zoe",   "Jo",    "Antoine", "Beatrix"};
constexpr std::array kStem = {"John", "Jo",  "Smi", "Mar", "Dur", "Lef", "Ber", "Mor", "Gar", "Rob", "Wil",
                              "Tay",  "And", "Tho", "Whi", "Har", "Cla", "Lew", "Kin", "Wri", "Hil", "Sco",
                              "Gre",  "Ada", "Bak", "Nel", "Car", "Mit", "Per", "Rob", "Tur", "Phi", "Cam",
                              "Par",  "Eva", "Edw", "Col", "Ste", "Mor", "Mur", "Coo", "Rog", "Ree", "Coo"};
constexpr std::array kEnd = {"son",   "nes",  "th",    "tin", "and", "ebvre", "nard", "eau",   "cia", "erts",
                             "liams", "lor",  "erson", "mas", "te",  "ris",   "rk",   "is",    "g",   "ght",
                             "l",     "tt",   "en",    "ams", "er",  "son",   "ter",  "chell", "ez",  "inson",
                             "ner",   "lips", "pbell", "ker", "ns",  "wards", "lins", "wart",  "ris", "phy"};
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
    std::vector<std::string> Next() {
        const std::string first = Pick(kFirst);
        std::string last = std::string(Pick(kStem)) + Pick(kEnd);
        if (Roll(20) == 0)
            last[0] = static_cast<char>(last[0] + ('a' - 'A')); // some names typed in small letters
        const std::string company = std::string(Pick(kStem)) + Pick(kEnd) + (Roll(2) ? " Ltd" : " & Co");
        std::string domain;
        for (char c : company)
            if (c >= 'A' && c <= 'z' && (c <= 'Z' || c >= 'a'))
                domain += static_cast<char>(c | 0x20);
        const std::string city = Pick(kCity);
        std::string date; // days, as a meeting between 2000 and 2024 at a whole minute, or none
        if (Roll(5) != 0)
            date = std::to_string(36526 + Roll(9000) + Roll(1440) / 1440.0);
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
                first + "." + last + "@" + domain + ".com",
                Roll(4) ? "" : Phone(),
                "http://www." + domain + ".com",
                "C:\\Cards\\" + last + "_" + first + ".exe"};
    }

private:
    template <typename List> const char* Pick(const List& list) {
        return list[Roll(static_cast<unsigned>(list.size()))];
    }
    unsigned Roll(unsigned n) { return static_cast<unsigned>(random_() % n); }
    std::string Phone() {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "+%u %03u %03u %04u", 1 + Roll(98), Roll(1000), Roll(1000),
                      Roll(10000));
        return buffer;
    }
    std::mt19937 random_{20240101};
};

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
        TVNTRData schema(tablePath + ".schema"); // no such file: the empty contact table
        for (int i = 0; i < schema.DataSet().FieldCount(); ++i)
            ds.AddFieldDef(schema.DataSet().Fields(i).Def());
    }
    ds.CreateDataSet();
    std::FILE* csv = std::fopen(csvPath.c_str(), "wb");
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
            const bool date = field.Type() == dataset::FieldType::DateTime;
            if (date && !values[f].empty())
                field.SetDateTime(std::stod(values[f]));
            else if (!date)
                field.SetText(values[f]);
            std::fprintf(csv, "%s%s", f ? "," : "", CsvField(date ? values[f] : field.Text()).c_str());
        }
        std::fputc('\n', csv);
        ds.Post();
    }
    std::fclose(csv);
    ds.SaveToFile(tablePath);
}
