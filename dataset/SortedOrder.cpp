#include "dataset/SortedOrder.h"
#include "dataset/Collation.h"
#include "dataset/KeySort.h"
#include "dataset/Record.h"
#include <algorithm>

namespace dataset {
namespace {

// The first place in [first, last) that `reached` is true for, it being false for a leading run only.
template <typename Reached> std::size_t FirstPlace(std::size_t first, std::size_t last, Reached reached) {
    while (first < last) {
        const std::size_t mid = first + (last - first) / 2;
        if (reached(mid))
            last = mid;
        else
            first = mid + 1;
    }
    return first;
}

} // namespace

bool SortedOrder::Less(RecordId a, RecordId b) const {
    const int c = CompareKeys(keys_.Get(a), keys_.Get(b));
    return c != 0 ? c < 0 : a < b;
}

void SortedOrder::Build(const RecordStore& store, const IdList& ids) {
    try {
        std::vector<RecordId> sorted;
        sorted.reserve(ids.size());
        ids.ForEach([&](RecordId id) { sorted.push_back(id); });
        keys_.SetAll(sorted, [&](RecordId id) { return PackedValue(store.Get(id), field_); });
        if (!std::is_sorted(sorted.begin(), sorted.end()))
            std::sort(sorted.begin(), sorted.end());
        SortByKey(sorted, keys_);
        ids_.Assign(sorted);
        built_ = true;
    } catch (...) {
        Forget();
        throw;
    }
}

void SortedOrder::Forget() {
    built_ = false;
    ids_.Clear();
    keys_.Clear();
}

std::size_t SortedOrder::LowerBound(const IdList& ids, RecordId id) const {
    return ids.PartitionPoint([&](RecordId other) { return Less(other, id); });
}

void SortedOrder::Insert(const RecordStore& store, RecordId id) {
    keys_.Set(id, PackedValue(store.Get(id), field_));
    ids_.Insert(LowerBound(ids_, id), id);
}

void SortedOrder::Erase(RecordId id) {
    const std::size_t at = LowerBound(ids_, id);
    if (at < ids_.size() && ids_[at] == id)
        ids_.Erase(at);
    keys_.Drop(id);
}

std::vector<std::pair<std::size_t, std::size_t>>
SortedOrder::PrefixRanges(const IdList& ids, std::string_view prefix, const FoldTable& fold) const {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    if (collate_) {
        // Collation keys: the values that begin with the prefix, case and accents ignored, are the keys that
        // begin with the prefix's first level, one run of the order.
        const std::string begins = CollationPrefix(prefix);
        const auto head = [&](std::size_t at) { return keys_.Get(ids[at]).substr(0, begins.size()); };
        const std::size_t first = FirstPlace(0, ids.size(), [&](std::size_t at) { return head(at) >= begins; });
        const std::size_t last = FirstPlace(first, ids.size(), [&](std::size_t at) { return head(at) > begins; });
        if (first < last)
            found.emplace_back(first, last);
        return found;
    }
    // Within a range whose keys share their first `depth` bytes, the keys are in order of the byte at
    // `depth`; each byte that folds to the prefix's one there narrows it to a smaller range.
    struct Range {
        std::size_t first, last, depth;
    };
    std::vector<Range> todo{{0, ids.size(), 0}};
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.depth == prefix.size()) {
            found.emplace_back(r.first, r.last);
            continue;
        }
        const unsigned char wanted = fold[static_cast<unsigned char>(prefix[r.depth])];
        // Bytes from the highest down, so that the ranges come off the stack in ascending order.
        for (int byte = 255; byte >= 0; --byte) {
            if (fold[byte] != wanted)
                continue;
            const auto byteAt = [&](std::size_t at) { return keys_.ByteAt(ids[at], r.depth); };
            const std::size_t first = FirstPlace(r.first, r.last, [&](std::size_t at) { return byteAt(at) >= byte; });
            const std::size_t last = FirstPlace(first, r.last, [&](std::size_t at) { return byteAt(at) > byte; });
            if (first < last)
                todo.push_back({first, last, r.depth + 1});
        }
    }
    return found;
}

} // namespace dataset
