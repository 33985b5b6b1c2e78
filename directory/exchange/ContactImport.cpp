#include "directory/exchange/ContactImport.h"

namespace exchange {
namespace {

using F = ContactField;

// Shows every record in the order stored, so that row numbers stay those of the same records while contacts are
// appended and edited; puts the order, the filter and the current row back afterwards.
class StoredOrder {
public:
    explicit StoredOrder(dataset::DataSet& table)
        : table_(table), index_(table.IndexName()), filtered_(table.Filtered()), row_(table.CurrentRow()) {
        table_.EndRecord();
        if (filtered_)
            table_.SetFiltered(false);
        table_.SetIndexName("");
    }
    ~StoredOrder() {
        table_.SetIndexName(index_);
        if (filtered_)
            table_.SetFiltered(true);
        if (row_ >= 0)
            table_.MoveTo(row_);
    }
    StoredOrder(const StoredOrder&) = delete;
    StoredOrder& operator=(const StoredOrder&) = delete;

private:
    dataset::DataSet& table_;
    std::string index_;
    bool filtered_;
    int row_;
};

} // namespace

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

ContactImport::ContactImport(dataset::DataSet& table) : table_(table), fields_(table) {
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
    CutToFields(incoming, fields_, counts_.cut);
    KeysOf(incoming[F::FirstName], incoming[F::LastName], incoming[F::Company], incoming[F::Mail], keys_);
    const std::optional<std::size_t> id = finder_.Find(keys_);
    if (!id) {
        AddNew(std::move(incoming), keys_);
        return false;
    }
    offered_ = Planned{std::move(incoming), std::nullopt};
    offeredKeys_ = keys_;
    offeredRepeats_ = *id;
    return true;
}

std::string ContactImport::RepeatedName() {
    if (!offered_)
        return {};
    if (offeredRepeats_ >= records_)
        return ContactName(planned_[plannedOfNew_[offeredRepeats_ - records_]].contact);
    StoredOrder all(table_);
    return ContactName(ContactOfRow(table_, fields_, static_cast<int>(offeredRepeats_)));
}

std::string ContactImport::OfferedName() const {
    return offered_ ? ContactName(offered_->contact) : std::string();
}

void ContactImport::Answer(DuplicateAnswer answer) {
    if (!offered_)
        return;
    Planned offered = std::move(*offered_);
    offered_.reset();
    switch (answer) {
    case DuplicateAnswer::Skip:
        ++counts_.skipped;
        break;
    case DuplicateAnswer::AddNew:
        AddNew(std::move(offered.contact), offeredKeys_);
        break;
    case DuplicateAnswer::Update:
        if (offeredRepeats_ < records_) {
            offered.record = offeredRepeats_;
            planned_.push_back(std::move(offered));
            break;
        }
        Contact& added = planned_[plannedOfNew_[offeredRepeats_ - records_]].contact;
        for (std::size_t i = 0; i < kFieldCount; ++i)
            if (!offered.contact.fields[i].empty())
                added.fields[i] = std::move(offered.contact.fields[i]);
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
    table_.SetIndexName("");
    table_.MoveTo(static_cast<int>(offeredRepeats_));
    table_.SetIndexName(index); // the current record stays current
    return true;
}

void ContactImport::AddNew(Contact&& contact, const DuplicateKeys& keys) {
    finder_.Add(keys, records_ + plannedOfNew_.size());
    plannedOfNew_.push_back(planned_.size());
    planned_.push_back(Planned{std::move(contact), std::nullopt});
}

ImportCounts ContactImport::Apply(const std::function<void(std::size_t, std::size_t)>& progress) {
    if (offered_)
        Answer(DuplicateAnswer::AddNew);
    ImportCounts counts = counts_;
    counts.updated += mergedIntoNew_;
    std::size_t done = 0;
    const auto step = [&] {
        if (progress && ++done % 512 == 0)
            progress(done, planned_.size());
    };
    // Updates first, while every row of the stored order is still the record it was when the keys were read.
    {
        StoredOrder all(table_);
        for (const Planned& p : planned_) {
            if (!p.record)
                continue;
            table_.MoveTo(static_cast<int>(*p.record));
            table_.Edit();
            WriteContact(table_, fields_, p.contact);
            table_.Post();
            ++counts.updated;
            step();
        }
    }
    // The new records all at once: the table takes them into its indexes together.
    std::vector<std::unique_ptr<char[]>> added;
    added.reserve(plannedOfNew_.size());
    ContactPacker packer(table_, fields_);
    for (Planned& p : planned_) {
        if (p.record)
            continue;
        added.push_back(packer.Pack(p.contact));
        step();
    }
    counts.added = added.size();
    table_.AppendRecords(std::move(added));
    planned_.clear();
    return counts;
}

} // namespace exchange
