#pragma once
#include "dataset/DataSet.h"
#include "contact/Contact.h"
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Whether a view of the table takes in the local-only fields (IsLocalOnly).
enum class LocalFields { Kept, LeftOut };

// Where each of the nineteen fields is in a table, and how many characters it holds; a table without one of
// them raises. A field left out reads as empty, and nothing writes it: a record written keeps its value.
class TableFields {
public:
    explicit TableFields(dataset::DataSet& table, LocalFields local = LocalFields::Kept);
    bool Has(ContactField f) const { return Index(f) >= 0; }
    // -1 for a field left out.
    int Index(ContactField f) const { return index_[static_cast<std::size_t>(f)]; }
    int Size(ContactField f) const { return size_[static_cast<std::size_t>(f)]; }

private:
    std::array<int, kFieldCount> index_{};
    std::array<int, kFieldCount> size_{};
};

// Cuts a contact's values to the fields' sizes, counting characters and never splitting one; the names of the
// fields cut are counted in `cut`.
void CutToFields(Contact& contact, const TableFields& fields, std::map<std::string, std::size_t>& cut);

// The contact of a row as the table shows it (its current order and filter).
Contact ContactOfRow(const dataset::DataSet& table, const TableFields& fields, int row);

// Reads row after row into one contact whose texts keep their storage, so a whole table is read without an
// allocation per value.
class RowReader {
public:
    RowReader(const dataset::DataSet& table, const TableFields& fields) : table_(table), fields_(fields) {}
    // The contact of a row, as ContactOfRow; valid until the next Read.
    const Contact& Read(int row);

private:
    const dataset::DataSet& table_;
    const TableFields& fields_;
    std::vector<std::string_view> values_;
    Contact contact_;
};

// Packs contacts as records the way the table keeps them (dataset/Record.h), for DataSet::AppendRecords, and
// back, with one buffer for all. The values must fit (CutToFields).
class ContactPacker {
public:
    ContactPacker(const dataset::DataSet& table, const TableFields& fields);
    std::unique_ptr<char[]> Pack(const Contact& contact);
    Contact Unpack(const char* record);

private:
    const TableFields& fields_;
    std::vector<std::string_view> values_; // by field of the table
    std::string date_;
};

// Writes the values of `contact` that are not empty into the current record, which is being inserted or
// edited: an update keeps what the contact does not say. The values must fit (CutToFields).
void WriteContact(dataset::DataSet& table, const TableFields& fields, const Contact& contact);
// Writes every value of `contact`, empty ones clearing their fields: the record becomes the contact.
void ReplaceContact(dataset::DataSet& table, const TableFields& fields, const Contact& contact);

// Shows every record in the order stored, so that row numbers stay those of the same records while contacts are
// appended and edited, a quick search typed in the grid included; puts the order, the filter, the quick search
// and the current record back afterwards, or its row when it went (as far as it can: a table it cannot put
// back stays in the stored order).
class StoredOrder {
public:
    explicit StoredOrder(dataset::DataSet& table)
        : table_(table), index_(table.IndexName()), filtered_(table.Filtered()),
          quickSearch_(table.QuickSearchText()) {
        table_.EndRecord();
        row_ = table_.CurrentRow();
        if (row_ >= 0)
            key_ = table_.KeyOfRow(row_);
        if (!quickSearch_.empty())
            table_.SetQuickSearch("");
        if (filtered_)
            table_.SetFiltered(false);
        table_.SetIndexName("");
    }
    // Never throws, so that it may end a scope an error is leaving. A record the scope left being edited is
    // cancelled: the scope posts what it keeps, and one left by an error is half written.
    ~StoredOrder();
    StoredOrder(const StoredOrder&) = delete;
    StoredOrder& operator=(const StoredOrder&) = delete;

private:
    dataset::DataSet& table_;
    std::string index_;
    bool filtered_;
    std::string quickSearch_;
    int row_ = -1;
    dataset::DataSet::RecordKey key_ = 0;
};

} // namespace exchange
