#pragma once
#include "contact/Contact.h"
#include "dataset/DataSet.h"
#include "directory/exchange/ContactTable.h"
#include <string>
#include <vector>

namespace duplicates {

// A field whose contacts hold different values: each value once (empty ones left out), in the contacts'
// order, and the one the merged contact keeps.
struct FieldChoice {
    exchange::ContactField field;
    std::vector<std::string> values;
    std::size_t chosen = 0;
};

// The merge of a group of contacts into one. Where the contacts agree (or only some hold a value) the
// merged contact has that value; where they differ it has the chosen one, by default the value of the
// first contact holding one (the table keeps no time of change, so "first" is the stored order); the
// keywords of all are joined instead, each once.
class GroupMerge {
public:
    explicit GroupMerge(std::vector<exchange::Contact> contacts);

    const std::vector<exchange::Contact>& Contacts() const { return contacts_; }
    // The fields with a choice, in schema order (never KeyWords).
    std::vector<FieldChoice>& Choices() { return choices_; }
    const std::vector<FieldChoice>& Choices() const { return choices_; }
    exchange::Contact Result() const;

private:
    std::vector<exchange::Contact> contacts_;
    exchange::Contact agreed_; // the values without a choice, the joined keywords among them
    std::vector<FieldChoice> choices_;
};

// Keywords apart by commas or semicolons, each once (case, accents and blanks around it ignored), in the
// order met, joined by ", ".
std::string JoinKeyWords(const std::vector<std::string>& keyWords);

// Makes the first record of `records` the merged contact and deletes the others, each change counted like an
// edit of the user's. The table's order, filter and current row are put back as far as they can be. False,
// changing nothing, when one of the records is gone (the table changed since the group was found).
bool ApplyMerge(dataset::DataSet& table, const exchange::TableFields& fields,
                const std::vector<dataset::DataSet::RecordKey>& records, exchange::Contact merged);

// The contacts of `records` as the table has them now; fewer when some are gone.
std::vector<exchange::Contact> ContactsOf(dataset::DataSet& table, const exchange::TableFields& fields,
                                          const std::vector<dataset::DataSet::RecordKey>& records);

} // namespace duplicates
