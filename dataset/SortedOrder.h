#pragma once
#include "dataset/CaseFold.h"
#include "dataset/Field.h"
#include "dataset/IdList.h"
#include "dataset/RecordStore.h"
#include <string_view>
#include <vector>

namespace dataset {

// Record ids in ascending order of one field's values, ties in id order, so every record has exactly one
// place and can be found again by binary search. Sorted when first needed, then kept up to date one record at
// a time; an ascending and a descending index on the same field share one order, the descending one reading
// it backwards.
class SortedOrder {
public:
    // `fold` is null for a case-sensitive order.
    SortedOrder(int field, FieldType type, const FoldTable* fold) : field_(field), type_(type), fold_(fold) {}

    int FieldIndex() const { return field_; }
    bool CaseInsensitive() const { return fold_ != nullptr; }
    bool Built() const { return built_; }
    const IdList& Ids() const { return ids_; }

    // Sorts the records `ids` names.
    void Build(const RecordStore& store, const IdList& ids);
    // Takes a new or changed record into its place / drops it, while the store holds the values it is sorted
    // by.
    void Insert(const RecordStore& store, RecordId id);
    void Erase(const RecordStore& store, RecordId id);

    // First place in `ids` (ascending in this order) that does not come before record `id`.
    std::size_t LowerBound(const RecordStore& store, const IdList& ids, RecordId id) const;
    bool Less(const RecordStore& store, RecordId a, RecordId b) const;

private:
    int Compare(std::string_view a, std::string_view b) const;

    int field_;
    FieldType type_;
    const FoldTable* fold_;
    bool built_ = false;
    IdList ids_;
};

} // namespace dataset
