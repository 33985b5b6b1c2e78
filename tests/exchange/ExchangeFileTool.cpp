// The exchange formats as the peer tests drive them, one command per run, answering in JSON:
//   write-samples FILE.vcf|FILE.csv   writes the tricky contacts, prints them
//   write-formulas FILE.csv           writes a contact per formula case (its value as last name and phone),
//                                     prints the cases
//   read FILE                         reads a vCard or CSV file, prints its contacts and its report
#include "directory/exchange/ContactFile.h"
#include "tests/exchange/FormulaCases.h"
#include "tests/exchange/TrickyContacts.h"
#include <cstdio>
#include <fstream>
#include <iostream>

using namespace exchange;

namespace {

// The result carries its own quotes, so callers join it without adding any. Bytes from 0x80 up
// pass through unchanged, which keeps UTF-8 text as UTF-8 in the output.
std::string Json(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Where char is signed, a byte such as 0xC3 is negative: without the cast it would
            // count as a control character and a letter like "é" would be broken up.
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Empty fields are written too, so the objects all have the same keys. Names and values are paired
// by index: kFieldNames and fields must keep the same order.
std::string Json(const Contact& c) {
    std::string out = "{";
    for (std::size_t i = 0; i < kFieldCount; ++i)
        out += (i ? ", " : "") + Json(kFieldNames[i]) + ": " + Json(c.fields[i]);
    return out + "}";
}

std::string Json(const std::vector<Contact>& contacts) {
    std::string out = "[";
    for (std::size_t i = 0; i < contacts.size(); ++i)
        out += (i ? ",\n " : "") + Json(contacts[i]);
    return out + "]";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: exchange_file_tool write-samples|read FILE\n";
        return 2;
    }
    const std::string command = argv[1], path = argv[2];
    try {
        if (command == "write-samples") {
            const std::vector<Contact> contacts = TrickyContacts();
            // The cards are collected here and the file is opened only after the last Append, so
            // an exception on the way leaves a file already at that path as it was.
            std::string text;
            ContactTextWriter writer(FormatOf(path, {}), text);
            for (const Contact& c : contacts)
                writer.Append(c);
            // In text mode Windows would turn the LF of each CR LF into another CR LF. The unnamed
            // stream closes at the end of this statement, before the JSON is printed.
            std::ofstream(path, std::ios::binary) << text;
            std::cout << Json(contacts) << "\n";
            return 0;
        }
        if (command == "write-formulas") {
            std::string text;
            ContactTextWriter writer(ExchangeFormat::Csv, text);
            std::string cases = "[";
            for (const FormulaCase& c : kFormulaCases) {
                Contact contact;
                contact[ContactField::LastName] = c.value;
                contact[ContactField::Phone] = c.value;
                writer.Append(contact);
                // The text is longer than its opening bracket only once a case is in it, so the
                // first gets no comma. The cell printed is the table's expectation, not what the
                // writer made.
                cases += (cases.size() > 1 ? ",\n " : "") + ("{\"value\": " + Json(c.value)) +
                         ", \"cell\": " + Json(c.cell) + "}";
            }
            std::ofstream(path, std::ios::binary) << text;
            std::cout << cases << "]\n";
            return 0;
        }
        if (command == "read") {
            ContactFileReader reader(path);
            std::vector<Contact> contacts;
            while (std::optional<Contact> c = reader.Next())
                contacts.push_back(std::move(*c));
            std::string ignored = "{";
            // The report is taken after Next has come back empty, so it covers the whole file.
            for (const auto& [name, count] : reader.Report().ignored)
                ignored += (ignored.size() > 1 ? ", " : "") + Json(name) + ": " + std::to_string(count);
            std::string refusals = "[";
            for (const std::string& r : reader.Report().refusals)
                refusals += (refusals.size() > 1 ? ", " : "") + Json(r);
            std::cout << "{\"contacts\": " << Json(contacts) << ",\n \"ignored\": " << ignored
                      << "},\n \"refusals\": " << refusals << "]}\n";
            return 0;
        }
    } catch (const std::exception& e) {
        // Exit code 1 stands for a run that failed, 2 for wrong arguments or an unknown command.
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cerr << "unknown command " << command << "\n";
    return 2;
}
