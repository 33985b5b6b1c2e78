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
    names_.reserve(records_);
    for (int row = 0; row < table_.RecordCount(); ++row) {
        const Contact c = ContactOfRow(table_, fields_, row);
        finder_.Add(c, static_cast<std::size_t>(row));
        names_.push_back(ContactName(c));
    }
}

std::optional<std::string> ContactImport::Repeats(const Contact& incoming) {
    std::map<std::string, std::size_t> notCounted;
    if (std::optional<std::size_t> id = finder_.Find(CutToFields(incoming, fields_, notCounted)))
        return names_[*id];
    return std::nullopt;
}

void ContactImport::Take(const Contact& incoming, DuplicateAnswer answer) {
    Contact c = CutToFields(incoming, fields_, counts_.cut);
    const std::optional<std::size_t> id = finder_.Find(c);
    if (id && answer == DuplicateAnswer::Skip) {
        ++counts_.skipped;
        return;
    }
    if (id && answer == DuplicateAnswer::Update) {
        if (*id < records_) {
            planned_.push_back({std::move(c), *id});
        } else {
            Contact& added = planned_[plannedOfNew_[*id - records_]].contact;
            for (std::size_t i = 0; i < kFieldCount; ++i)
                if (!c.fields[i].empty())
                    added.fields[i] = std::move(c.fields[i]);
            names_[*id] = ContactName(added);
            ++mergedIntoNew_;
        }
        return;
    }
    finder_.Add(c, names_.size());
    names_.push_back(ContactName(c));
    plannedOfNew_.push_back(planned_.size());
    planned_.push_back({std::move(c), std::nullopt});
}

ImportCounts ContactImport::Apply(const std::function<void(std::size_t, std::size_t)>& progress) {
    StoredOrder all(table_);
    ImportCounts counts = counts_;
    counts.updated += mergedIntoNew_;
    for (std::size_t i = 0; i < planned_.size(); ++i) {
        const Planned& p = planned_[i];
        if (p.record) {
            table_.MoveTo(static_cast<int>(*p.record));
            table_.Edit();
            ++counts.updated;
        } else {
            table_.Append();
            ++counts.added;
        }
        WriteContact(table_, fields_, p.contact);
        table_.Post();
        if (progress && i % 512 == 0)
            progress(i, planned_.size());
    }
    planned_.clear();
    return counts;
}

} // namespace exchange
