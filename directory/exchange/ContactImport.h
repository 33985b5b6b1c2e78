#pragma once
#include "dataset/DataSet.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/DuplicateFinder.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

enum class DuplicateAnswer { Update, AddNew, Skip };

struct ImportCounts {
    std::size_t added = 0;
    std::size_t updated = 0;
    std::size_t skipped = 0;
    // Values cut to their field's size, by field name.
    std::map<std::string, std::size_t> cut;
};

// Contacts into a table without duplicates unasked. Every contact is first taken (cut to the fields, checked
// against the table's records and the contacts taken before it, and given the user's answer when it repeats
// one); Apply then writes them all. Until Apply the table is unchanged, so an import given up adds nothing.
class ContactImport {
public:
    // Reads the keys of every record, also those the filter hides. Ends a record being edited.
    explicit ContactImport(dataset::DataSet& table);

    // A name for the contact that `incoming` repeats, as the question shows it: "First Last, Company <mail>".
    std::optional<std::string> Repeats(const Contact& incoming);
    // Takes the contact in; `answer` counts only when it repeats one. An update writes the values it has over
    // those of the contact it repeats.
    void Take(const Contact& incoming, DuplicateAnswer answer);

    // Writes the contacts taken: new records appended, repeated ones updated, each posted. The table's order,
    // filter and current row are the same afterwards.
    ImportCounts Apply(const std::function<void(std::size_t done, std::size_t total)>& progress = {});

private:
    struct Planned {
        Contact contact;
        std::optional<std::size_t> record; // the stored row it updates; nothing for a new record
    };
    dataset::DataSet& table_;
    TableFields fields_;
    DuplicateFinder finder_;
    std::vector<std::string> names_; // of the records, then of the planned new contacts, by id
    std::size_t records_ = 0;
    std::vector<Planned> planned_;
    std::vector<std::size_t> plannedOfNew_; // the planned entry of each new contact, by id - records_
    std::size_t mergedIntoNew_ = 0;           // updates of contacts this import adds
    ImportCounts counts_;
};

// The name a question shows for a contact.
std::string ContactName(const Contact& contact);

} // namespace exchange
