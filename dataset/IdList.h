#pragma once
#include "dataset/RecordStore.h"
#include <cstddef>
#include <vector>

namespace dataset {

// A sequence of record ids kept in blocks, so that a record is put in or taken out anywhere at the cost of
// one block's move and a pass over the block starts, not a move of the whole table; reading a place costs a
// binary search over the block starts. A million ids make about a thousand blocks.
class IdList {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    RecordId operator[](std::size_t index) const;

    void Assign(const std::vector<RecordId>& ids);
    void Clear();
    void Insert(std::size_t index, RecordId id);
    void Erase(std::size_t index);
    std::size_t Find(RecordId id) const;

    // The first place whose id `before(id)` is false for, `before` being true for a leading run of the list.
    template <typename Before> std::size_t PartitionPoint(Before before) const;

    template <typename Visit> void ForEach(Visit visit) const {
        for (const std::vector<RecordId>& block : blocks_)
            for (RecordId id : block)
                visit(id);
    }

private:
    static constexpr std::size_t kBlock = 1024;

    std::size_t BlockOf(std::size_t index) const;
    void Restart(std::size_t fromBlock);

    std::vector<std::vector<RecordId>> blocks_; // none empty
    std::vector<std::size_t> starts_;           // index of each block's first id
    std::size_t size_ = 0;
};

template <typename Before> std::size_t IdList::PartitionPoint(Before before) const {
    std::size_t lo = 0, hi = blocks_.size(); // the first block whose last id is not before
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (before(blocks_[mid].back()))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return size_;
    const std::vector<RecordId>& block = blocks_[lo];
    std::size_t l = 0, h = block.size();
    while (l < h) {
        const std::size_t mid = (l + h) / 2;
        if (before(block[mid]))
            l = mid + 1;
        else
            h = mid;
    }
    return starts_[lo] + l;
}

} // namespace dataset
