/*
 * Turns the fields shown for a contact into the texts of its address block and the state of its
 * menu items. GatherContactValues sorts the field texts into a ContactValues by the rule table.
 * AddressBlock and ContactMenuFor each work from that result, and AddressBlockText joins the
 * block's lines. LastTextForKey is a separate way in that looks up a single key without the table.
 */
#include "directory/rules/ContactMenu.h"
#include "winui/MenuCaption.h"
#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Works byte by byte; the cast is needed because toupper is undefined for negative values other
// than EOF.
std::string Capitals(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return result;
}

// One row of the table. The member pointer names the value to fill, so a single loop serves all
// rows and a new key needs only a new row.
struct KeyRule {
    std::string_view key;
    bool wholeName;    // the name in capitals must be the key itself, not merely hold it
    bool nonEmptyOnly; // an empty text leaves the value as it was
    std::string ContactValues::*value;
};

// In the order they are tested for each field. Phone is matched by its whole name so that
// DirectPhone, which also holds the word, does not take the telephone line.
const std::array<KeyRule, 14> kRules{{
    {"MAIL", false, true, &ContactValues::mail},
    {"HOMEPAGE", false, true, &ContactValues::homePage},
    {"LASTNAME", false, false, &ContactValues::lastName},
    {"FIRSTNAME", false, false, &ContactValues::firstName},
    {"ADDRESS", false, false, &ContactValues::address},
    {"ZIP", false, false, &ContactValues::zip},
    {"TITLE", false, false, &ContactValues::title},
    {"CITY", false, false, &ContactValues::city},
    {"COUNTRY", false, false, &ContactValues::country},
    {"STATE", false, false, &ContactValues::state},
    {"PHONE", true, false, &ContactValues::telephone},
    {"FAX", false, false, &ContactValues::fax},
    {"COMPANY", false, false, &ContactValues::company},
    {"PAGET", false, false, &ContactValues::pager},
}};

// The two texts joined by one blank, or whichever is not empty alone.
std::string JoinPair(const std::string& first, const std::string& second) {
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    return first + " " + second;
}

} // namespace

// Only the field name is raised to capitals, so the key must be passed in capitals: "E-Mail" holds
// "MAIL" but never "mail". An empty key matches every field.
bool FieldHasKey(std::string_view fieldName, std::string_view key) {
    return Capitals(fieldName).find(key) != std::string::npos;
}

// Unlike the rule table, this skips empty texts for every key and always matches part of a name,
// so "PHONE" finds DirectPhone here too.
std::string LastTextForKey(const ShownFields& fields, std::string_view key) {
    std::string found;
    for (const FieldText& field : fields)
        if (!field.text.empty() && FieldHasKey(field.name, key))
            found = field.text;
    return found;
}

ContactValues GatherContactValues(const ShownFields& fields) {
    ContactValues values;
    for (const FieldText& field : fields) {
        std::string name = Capitals(field.name);
        // The loop does not stop at the first match, so one field can fill several values:
        // "CompanyAddress" sets both address and company.
        for (const KeyRule& rule : kRules) {
            bool matches = rule.wholeName ? name == rule.key : name.find(rule.key) != std::string::npos;
            if (matches && !(rule.nonEmptyOnly && field.text.empty()))
                values.*rule.value = field.text;
        }
    }
    return values;
}

std::vector<std::string> AddressBlock(const ContactValues& values) {
    std::vector<std::string> lines;
    auto addIfAny = [&lines](const std::string& line) {
        if (!line.empty())
            lines.push_back(line);
    };
    addIfAny(values.company);
    addIfAny(JoinPair(values.firstName, values.lastName));
    addIfAny(values.title);
    addIfAny(values.address);
    // Pushed without addIfAny, so even a contact with no values gives a block of two empty lines.
    lines.push_back(JoinPair(values.city, values.state));
    lines.push_back(JoinPair(values.zip, values.country));
    addIfAny(values.telephone);
    addIfAny(values.fax);
    addIfAny(values.mail);
    addIfAny(values.homePage);
    addIfAny(values.pager);
    return lines;
}

std::string AddressBlockText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

ContactMenuState ContactMenuFor(const ContactValues& values) {
    ContactMenuState state;
    state.mailEnabled = !values.mail.empty();
    // Without an address the caption falls back to the bare words, while the visit caption keeps
    // its form and the item is merely disabled. The leading ampersand makes the next letter the
    // item's access key.
    state.mailCaption = state.mailEnabled ? "&Mail to " + winui::LiteralCaption(values.mail) : "&Mail to";
    state.visitEnabled = !values.homePage.empty();
    state.visitCaption = "&Visit " + winui::LiteralCaption(values.homePage);
    return state;
}
