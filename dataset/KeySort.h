#pragma once
#include "dataset/SortKeys.h"
#include <vector>

namespace dataset {

// Orders `ids` (distinct, ascending) by their keys, ties staying in id order. A radix sort over the keys'
// bytes, eight at a time: the time depends on the keys' length where they differ, not on how long the
// beginnings are that many of them share.
void SortByKey(std::vector<RecordId>& ids, const SortKeys& keys);

} // namespace dataset
