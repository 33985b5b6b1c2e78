#pragma once
#include <string>
#include <string_view>
#include <vector>

// One field as the grid shows it: its name and its value as text (empty for an empty field).
struct FieldText {
    std::string name;
    std::string text;
};
// The fields the grid shows for the current record, in column order.
using ShownFields = std::vector<FieldText>;

// What the contact menu gathers from the shown fields by key. Every value starts empty.
struct ContactValues {
    std::string mail;
    std::string homePage;
    std::string lastName;
    std::string firstName;
    std::string address;
    std::string zip;
    std::string title;
    std::string city;
    std::string country;
    std::string state;
    std::string telephone;
    std::string fax;
    std::string company;
    std::string pager;
};

// Captions and enabling of the two popup items that depend on the contact.
struct ContactMenuState {
    std::string mailCaption;
    bool mailEnabled = false;
    std::string visitCaption;
    bool visitEnabled = false;
};

// A field matches a key when the key occurs in the field's name in capitals.
bool FieldHasKey(std::string_view fieldName, std::string_view key);

// The last non-empty text among the fields matching the key, in column order; empty if none.
std::string LastTextForKey(const ShownFields& fields, std::string_view key);

// Applies the keys to every field in column order; the last match wins, for the mail and the home
// page the last non-empty one. The telephone value comes from the field named Phone.
ContactValues GatherContactValues(const ShownFields& fields);

// The lines of the address block in order; the city and state line and the zip and country line are
// always there, even empty.
std::vector<std::string> AddressBlock(const ContactValues& values);

// The block as a multi-line edit holds it: every line followed by CR LF.
std::string AddressBlockText(const std::vector<std::string>& lines);

ContactMenuState ContactMenuFor(const ContactValues& values);
