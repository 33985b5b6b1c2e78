#pragma once
#include "dataset/RecordStore.h"
#include <cstddef>
#include <memory>
#include <vector>

namespace dataset {

// A sequence of distinct record ids kept in blocks, so that a record is put in or taken out anywhere at the
// cost of one block's move and a pass over the block starts, not a move of the whole table; reading a place
// costs a binary search over the block starts. A million ids make about a thousand blocks. Finding an id
// costs the same as putting one in: the first Find makes a map from id to block, kept up to date from then on.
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
        for (const auto& block : blocks_)
            for (RecordId id : block->ids)
                visit(id);
    }

private:
    static constexpr std::size_t kBlock = 1024;

    struct Block {
        std::vector<RecordId> ids; // never empty
        std::size_t place = 0;     // in blocks_
    };

    std::size_t BlockOf(std::size_t index) const;
    // Block starts and places from a block on, after blocks came or went; Shift when only a size changed.
    void Restart(std::size_t fromBlock);
    void Shift(std::size_t fromBlock, std::ptrdiff_t by);
    void Locate(RecordId id, Block* block) const;

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::size_t> starts_; // index of each block's first id
    std::size_t size_ = 0;
    // By id: the block holding it, null for an id not in the list. Empty until the first Find.
    mutable std::vector<Block*> blockOfId_;
    mutable bool located_ = false;
};

template <typename Before> std::size_t IdList::PartitionPoint(Before before) const {
    std::size_t lo = 0, hi = blocks_.size(); // the first block whose last id is not before
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (before(blocks_[mid]->ids.back()))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return size_;
    const std::vector<RecordId>& block = blocks_[lo]->ids;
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
