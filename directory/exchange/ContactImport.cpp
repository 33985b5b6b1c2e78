/*
 * Brings contacts into a table while looking for duplicates, both among the stored records and
 * among the contacts taken in earlier in the same import. Each contact is offered; one without a
 * match is queued as new, and one with a match waits for an answer. Nothing is written to the
 * table until Apply, which posts the queued updates first and then appends the new records
 * together. One numbering joins both kinds of match: ids below records_ are rows in stored order,
 * and the rest count on into added_.
 */
#include "directory/exchange/ContactImport.h"
#include "directory/exchange/UpdateRule.h"

namespace exchange {

using F = ContactField;

// Separators appear only between parts that exist: "Ann", "Lee" and "Acme" give "Ann Lee, Acme", a
// company alone gives "Acme", and a contact with none of the four gives an empty text.
std::string ContactName(const Contact& c) {
    std::string name = c[F::FirstName];
    if (!c[F::LastName].empty())
        name += (name.empty() ? "" : " ") + c[F::LastName];
    if (!c[F::Company].empty())
        name += (name.empty() ? "" : ", ") + c[F::Company];
    if (!c[F::Mail].empty())
        name += (name.empty() ? "<" : " <") + c[F::Mail] + ">";
    return name;
}

ContactImport::ContactImport(dataset::DataSet& table) : table_(table), fields_(table), packer_(table, fields_) {
    StoredOrder all(table_);
    records_ = static_cast<std::size_t>(table_.RecordCount());
    finder_.Reserve(records_);
    std::vector<std::string_view> values;
    for (int row = 0; row < table_.RecordCount(); ++row) {
        table_.RowValues(row, values);
        const auto text = [&](F f) { return values[static_cast<std::size_t>(fields_.Index(f))]; };
        KeysOf(text(F::FirstName), text(F::LastName), text(F::Company), text(F::Mail), keys_);
        finder_.Add(keys_, static_cast<std::size_t>(row));
    }
}

bool ContactImport::Offer(Contact incoming) {
    if (offered_)
        Answer(DuplicateAnswer::AddNew); // an offer not answered was not asked about: it is new
    // Cutting comes before the keys are made, so that a long value is compared in the length the
    // table can hold.
    CutToFields(incoming, fields_, counts_.cut);
    KeysOf(incoming[F::FirstName], incoming[F::LastName], incoming[F::Company], incoming[F::Mail], keys_);
    const std::optional<std::size_t> id = finder_.Find(keys_);
    if (!id) {
        AddNew(incoming, keys_);
        return false;
    }
    offered_ = std::move(incoming);
    offeredKeys_ = keys_;
    offeredRepeats_ = *id;
    return true;
}

std::string ContactImport::RepeatedName() {
    if (!offered_)
        return {};
    // With 100 stored records, id 103 is added_[3], a contact of this import that the table does
    // not have yet.
    if (offeredRepeats_ >= records_)
        return ContactName(packer_.Unpack(added_[offeredRepeats_ - records_].get()));
    StoredOrder all(table_);
    return ContactName(ContactOfRow(table_, fields_, static_cast<int>(offeredRepeats_)));
}

std::string ContactImport::OfferedName() const {
    return offered_ ? ContactName(*offered_) : std::string();
}

void ContactImport::Answer(DuplicateAnswer answer) {
    if (!offered_)
        return;
    Contact offered = std::move(*offered_);
    // Cleared before the answer is carried out, so a second Answer for the same offer does
    // nothing.
    offered_.reset();
    switch (answer) {
    case DuplicateAnswer::Skip:
        ++counts_.skipped;
        break;
    case DuplicateAnswer::AddNew:
        AddNew(offered, offeredKeys_);
        break;
    case DuplicateAnswer::Update:
        // An update of a stored record only waits in updates_ here; one of a new contact is merged
        // at once into its packed record.
        if (offeredRepeats_ < records_) {
            updates_.emplace_back(offeredRepeats_, std::move(offered));
            break;
        }
        std::unique_ptr<char[]>& packed = added_[offeredRepeats_ - records_];
        Contact added = packer_.Unpack(packed.get());
        counts_.kept += DropPoorerForms(offered, added);
        for (std::size_t i = 0; i < kFieldCount; ++i)
            if (!offered.fields[i].empty())
                added.fields[i] = std::move(offered.fields[i]);
        packed = packer_.Pack(added);
        ++mergedIntoNew_;
        break;
    }
}

bool ContactImport::MoveToRepeated() {
    if (!offered_ || offeredRepeats_ >= records_)
        return false;
    const std::string index = table_.IndexName();
    table_.EndRecord();
    table_.SetFiltered(false);
    // offeredRepeats_ is a row number of the stored order, so filter and index must be off before
    // MoveTo. The filter is not set again here.
    table_.SetIndexName("");
    table_.MoveTo(static_cast<int>(offeredRepeats_));
    table_.SetIndexName(index); // the current record stays current
    return true;
}

void ContactImport::AddNew(const Contact& contact, const DuplicateKeys& keys) {
    // The id must be taken before the push_back, while added_.size() is still the index the
    // contact is about to get.
    finder_.Add(keys, records_ + added_.size());
    added_.push_back(packer_.Pack(contact));
}

ImportCounts ContactImport::Apply(const std::function<void(std::size_t, std::size_t)>& progress) {
    if (offered_)
        Answer(DuplicateAnswer::AddNew);
    ImportCounts counts = counts_;
    // A new contact that a later one was merged into counts under both added and updated.
    counts.updated += mergedIntoNew_ + updates_.size();
    counts.added = added_.size();
    // Updates first, while every row of the stored order is still the record it was when the keys were read.
    if (!updates_.empty()) {
        StoredOrder all(table_);
        std::size_t done = 0;
        for (auto& [row, contact] : updates_) {
            // The row is read afresh for each update, so a second update of the same record is
            // compared with the outcome of the first.
            counts.kept += DropPoorerForms(contact, ContactOfRow(table_, fields_, static_cast<int>(row)));
            table_.MoveTo(static_cast<int>(row));
            table_.Edit();
            WriteContact(table_, fields_, contact);
            table_.Post();
            // Progress is reported after every 512th update, so 1000 updates give one call, at
            // 512.
            if (progress && ++done % 512 == 0)
                progress(done, updates_.size());
        }
        updates_.clear();
    }
    // The new records all at once: the table takes them into its indexes together.
    table_.AppendRecords(std::move(added_));
    added_.clear();
    return counts;
}

} // namespace exchange
