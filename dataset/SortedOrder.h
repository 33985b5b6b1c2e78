#pragma once
#include "dataset/CaseFold.h"
#include "dataset/Field.h"
#include "dataset/IdList.h"
#include "dataset/RecordStore.h"
#include "dataset/SortKeys.h"
#include <string_view>
#include <utility>
#include <vector>

namespace dataset {

// Record ids in ascending order of one field's values, ties in id order, so every record has exactly one
// place and can be found again by binary search. Sorted when first needed, then kept up to date one record at
// a time; an ascending and a descending index on the same field share one order, the descending one reading
// it backwards. Every comparison reads the records' sort keys, made once per value.
class SortedOrder {
public:
    // `fold` is null for a case-sensitive order; `collate` orders by collation keys (see SortKeys).
    SortedOrder(int field, FieldType type, const FoldTable* fold, bool collate)
        : field_(field), fold_(fold), collate_(collate), keys_(type, fold, collate) {}

    int FieldIndex() const { return field_; }
    bool CaseInsensitive() const { return fold_ != nullptr; }
    bool Built() const { return built_; }
    const IdList& Ids() const { return ids_; }

    // Sorts the records `ids` names. Out of memory it raises std::bad_alloc and is left unbuilt, holding nothing.
    void Build(const RecordStore& store, const IdList& ids);
    // Unbuilt again, its keys and ids given back; the next Build sorts anew.
    void Forget();
    // Takes a new or changed record into its place, its value read from the store / drops it.
    void Insert(const RecordStore& store, RecordId id);
    void Erase(RecordId id);

    // First place in `ids` (a list in this order) that does not come before record `id`, which is in this
    // order.
    std::size_t LowerBound(const IdList& ids, RecordId id) const;
    // The places [first, last) of `ids` (a list in this order) whose values begin with `prefix`: in a collated
    // order case and accents ignored, else when both are folded by `fold`, a folding that treats as one at
    // least the letters this order's own folding does.
    // Ascending and disjoint; few, since values with one beginning sit together.
    std::vector<std::pair<std::size_t, std::size_t>> PrefixRanges(const IdList& ids, std::string_view prefix,
                                                                  const FoldTable& fold) const;

private:
    bool Less(RecordId a, RecordId b) const;

    int field_;
    const FoldTable* fold_;
    bool collate_;
    SortKeys keys_;
    bool built_ = false;
    IdList ids_;
};

} // namespace dataset
