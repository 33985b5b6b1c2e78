#pragma once
#include "dataset/DataSet.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/DuplicateFinder.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace exchange {

enum class DuplicateAnswer { Update, AddNew, Skip };

struct ImportCounts {
    std::size_t added = 0;
    std::size_t updated = 0;
    std::size_t skipped = 0;
    // Values an update left as they were, the incoming ones being poorer forms of them (UpdateRule.h).
    std::size_t kept = 0;
    // Values cut to their field's size, by field name.
    std::map<std::string, std::size_t> cut;
};

// Contacts into a table without duplicates unasked. Every contact is first offered (cut to the fields and
// checked against the table's records and the contacts taken before it; one that repeats another waits for the
// user's answer); Apply then writes them all. Until Apply the table is unchanged, so an import given up adds
// nothing. An offer left unanswered when the next comes, or at Apply, is taken as new.
class ContactImport {
public:
    // Reads the keys of every record, also of those the filter hides. Ends a record being edited.
    explicit ContactImport(dataset::DataSet& table);
    ContactImport(const ContactImport&) = delete;
    ContactImport& operator=(const ContactImport&) = delete;

    // Takes the next contact, cut to the fields. True when it repeats one (a record of the table, or a contact
    // taken before): it then waits for Answer, and RepeatedName names the one it repeats.
    bool Offer(Contact incoming);
    // The contact the offered one repeats, as the question names it: "First Last, Company <mail>".
    std::string RepeatedName();
    // The offered contact, named the same way.
    std::string OfferedName() const;
    // Update writes the values the offered contact has over those of the one it repeats, but for poorer forms of
    // them (UpdateRule.h); AddNew adds it as
    // another contact; Skip leaves it out.
    void Answer(DuplicateAnswer answer);
    // Makes the record of the table that the offered contact repeats the current record (a record being
    // edited is ended first), so that it can be edited; the filter goes off when it is on. False when the offered
    // contact repeats none, or one this import adds.
    bool MoveToRepeated();

    // Writes the contacts taken: repeated ones updated, new records appended, each posted. The table's order
    // and filter are the same afterwards; the current record is the last one added.
    ImportCounts Apply(const std::function<void(std::size_t done, std::size_t total)>& progress = {});

private:
    void AddNew(const Contact& contact, const DuplicateKeys& keys);

    dataset::DataSet& table_;
    TableFields fields_;
    ContactPacker packer_;
    DuplicateFinder finder_;
    std::size_t records_ = 0; // ids below are rows of the stored order, the others new contacts
    // The updates of records, by stored row, in the order answered.
    std::vector<std::pair<std::size_t, Contact>> updates_;
    // The new contacts, by id - records_, packed as the table keeps its records: small beside a Contact, and
    // what the table takes as they are.
    std::vector<std::unique_ptr<char[]>> added_;
    std::size_t mergedIntoNew_ = 0;  // updates of contacts this import adds
    std::optional<Contact> offered_; // waiting for an answer
    DuplicateKeys offeredKeys_;
    std::size_t offeredRepeats_ = 0;
    DuplicateKeys keys_; // of the contact being offered
    ImportCounts counts_;
};

// The name a question shows for a contact.
std::string ContactName(const Contact& contact);

} // namespace exchange
