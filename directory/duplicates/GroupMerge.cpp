/*
 * Merges a group of contacts into one and writes the result to the table. The constructor splits
 * the fields into agreed values and choices; the choices may be changed before Result puts both
 * together. ApplyMerge then stores that contact over the first record and deletes the others,
 * working by record keys because rows can move.
 */
#include "directory/duplicates/GroupMerge.h"
#include "dataset/SearchFold.h"
#include "directory/exchange/TextValues.h"
#include <algorithm>
#include <map>

namespace duplicates {

using exchange::Contact;
using F = exchange::ContactField;

GroupMerge::GroupMerge(std::vector<Contact> contacts) : contacts_(std::move(contacts)) {
    for (std::size_t i = 0; i < exchange::kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        std::vector<std::string> values;
        // Values are compared exactly, so "Berlin" and "berlin" make a choice.
        for (const Contact& c : contacts_)
            if (!c[f].empty() && std::find(values.begin(), values.end(), c[f]) == values.end())
                values.push_back(c[f]);
        if (f == F::KeyWords)
            agreed_[f] = JoinKeyWords(values);
        else if (values.size() == 1)
            agreed_[f] = values[0];
        else if (values.size() > 1)
            choices_.push_back({f, std::move(values), 0});
    }
}

Contact GroupMerge::Result() const {
    Contact merged = agreed_;
    // at() throws when a chosen index lies outside its values.
    for (const FieldChoice& choice : choices_)
        merged[choice.field] = choice.values.at(choice.chosen);
    return merged;
}

std::string JoinKeyWords(const std::vector<std::string>& keyWords) {
    std::string joined;
    std::vector<std::string> seen;
    for (const std::string& words : keyWords) {
        std::string_view rest = words;
        while (!rest.empty()) {
            // The nearer separator ends the word; npos is the largest value, so a missing one
            // loses the min. "Sales; VIP, sales" gives "Sales, VIP".
            const std::size_t end = std::min(rest.find(','), rest.find(';'));
            const std::string_view word = exchange::Trim(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            std::string folded = dataset::SearchFold(word);
            if (word.empty() || std::find(seen.begin(), seen.end(), folded) != seen.end())
                continue;
            seen.push_back(std::move(folded));
            if (!joined.empty())
                joined += ", ";
            joined += word;
        }
    }
    return joined;
}

std::vector<Contact> ContactsOf(dataset::DataSet& table, const exchange::TableFields& fields,
                                const std::vector<dataset::DataSet::RecordKey>& records) {
    const exchange::StoredOrder stored(table);
    std::vector<Contact> contacts;
    for (const dataset::DataSet::RecordKey key : records)
        if (const int row = table.RowOfKey(key); row >= 0)
            contacts.push_back(exchange::ContactOfRow(table, fields, row));
    return contacts;
}

bool ApplyMerge(dataset::DataSet& table, const exchange::TableFields& fields,
                const std::vector<dataset::DataSet::RecordKey>& records, Contact merged) {
    const exchange::StoredOrder stored(table);
    // Every key is looked up before the first change, so a missing record leaves the table
    // untouched.
    if (records.empty() || std::any_of(records.begin(), records.end(), [&](auto key) { return table.RowOfKey(key) < 0; }))
        return false;
    std::map<std::string, std::size_t> cut;
    exchange::CutToFields(merged, fields, cut);
    table.MoveTo(table.RowOfKey(records[0]));
    table.Edit();
    exchange::ReplaceContact(table, fields, merged);
    table.Post();
    // Starts at 1, since record 0 now holds the merged contact. Each row is looked up anew, as a
    // deletion can shift those after it.
    for (std::size_t i = 1; i < records.size(); ++i) {
        table.MoveTo(table.RowOfKey(records[i]));
        table.Delete();
    }
    return true;
}

} // namespace duplicates
