/*
 * Keeps the ids in separately allocated blocks beside a parallel vector of the index at which each
 * block starts. Reads and edits pick a block through those starts and then work inside it, and an
 * edit repairs the starts behind it before returning. The map from id to block is built by the
 * first Find; from then on Insert and Erase maintain it, until Clear or Assign drops it.
 */
#include "dataset/IdList.h"
#include <algorithm>

namespace dataset {

// Takes the last block whose start is not above `index`, which must be below size(). With starts
// 0, 1024, 2048, index 1024 gives upper_bound position 2, so block 1.
std::size_t IdList::BlockOf(std::size_t index) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) -
                                    starts_.begin()) -
           1;
}

RecordId IdList::operator[](std::size_t index) const {
    const std::size_t b = BlockOf(index);
    return blocks_[b]->ids[index - starts_[b]];
}

// Each start is summed from the block before it, so the starts below `fromBlock` must already be
// right.
void IdList::Restart(std::size_t fromBlock) {
    starts_.resize(blocks_.size());
    for (std::size_t b = fromBlock; b < blocks_.size(); ++b) {
        starts_[b] = b == 0 ? 0 : starts_[b - 1] + blocks_[b - 1]->ids.size();
        blocks_[b]->place = b;
    }
}

void IdList::Shift(std::size_t fromBlock, std::ptrdiff_t by) {
    for (std::size_t b = fromBlock; b < starts_.size(); ++b)
        starts_[b] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(starts_[b]) + by);
}

void IdList::Locate(RecordId id, Block* block) const {
    if (!located_)
        return;
    // Doubling keeps a run of inserts with rising ids from resizing the map each time.
    if (id >= blockOfId_.size())
        blockOfId_.resize(std::max<std::size_t>(id + 1, blockOfId_.size() * 2), nullptr);
    blockOfId_[id] = block;
}

void IdList::Assign(const std::vector<RecordId>& ids) {
    Clear();
    for (std::size_t at = 0; at < ids.size(); at += kBlock) {
        auto block = std::make_unique<Block>();
        block->ids.assign(ids.begin() + static_cast<std::ptrdiff_t>(at),
                          ids.begin() + static_cast<std::ptrdiff_t>(std::min(at + kBlock, ids.size())));
        blocks_.push_back(std::move(block));
    }
    size_ = ids.size();
    Restart(0);
}

void IdList::Clear() {
    // Their memory too: a list let go of is not refilled at once.
    blocks_ = decltype(blocks_)();
    starts_ = decltype(starts_)();
    size_ = 0;
    blockOfId_ = decltype(blockOfId_)();
    located_ = false;
}

void IdList::Insert(std::size_t index, RecordId id) {
    if (blocks_.empty()) {
        blocks_.push_back(std::make_unique<Block>());
        blocks_[0]->ids.push_back(id);
        ++size_;
        Restart(0);
        Locate(id, blocks_[0].get());
        return;
    }
    // At the very end the last block grows; elsewhere the block holding `index` takes it.
    const std::size_t b = index >= size_ ? blocks_.size() - 1 : BlockOf(index);
    Block& block = *blocks_[b];
    block.ids.insert(block.ids.begin() + static_cast<std::ptrdiff_t>(index - starts_[b]), id);
    ++size_;
    Locate(id, &block);
    // A block of 2048 ids splits into two of 1024, so both halves have room to grow before the
    // next split.
    if (block.ids.size() >= 2 * kBlock) {
        auto tail = std::make_unique<Block>();
        tail->ids.assign(block.ids.begin() + static_cast<std::ptrdiff_t>(kBlock), block.ids.end());
        block.ids.resize(kBlock);
        // The new id may be among those moved, so this has to follow the Locate above, which named
        // the old block.
        for (RecordId moved : tail->ids)
            Locate(moved, tail.get());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
        Restart(b + 1);
    } else {
        Shift(b + 1, 1);
    }
}

void IdList::Erase(std::size_t index) {
    const std::size_t b = BlockOf(index);
    std::vector<RecordId>& ids = blocks_[b]->ids;
    const auto at = ids.begin() + static_cast<std::ptrdiff_t>(index - starts_[b]);
    if (located_)
        blockOfId_[*at] = nullptr;
    ids.erase(at);
    --size_;
    // An emptied block must go: PartitionPoint reads the last id of the blocks it probes.
    if (ids.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
        Restart(b);
    } else {
        Shift(b + 1, -1);
    }
}

std::size_t IdList::Find(RecordId id) const {
    if (!located_) {
        // Set before the loop, since Locate does nothing while it is false.
        located_ = true;
        blockOfId_.clear();
        for (const auto& block : blocks_)
            for (RecordId held : block->ids)
                Locate(held, block.get());
    }
    const Block* block = id < blockOfId_.size() ? blockOfId_[id] : nullptr;
    if (!block)
        return npos;
    const auto it = std::find(block->ids.begin(), block->ids.end(), id);
    // The map names only the block, and `place` leads from there to its start; that is why Restart
    // renews both together.
    return starts_[block->place] + static_cast<std::size_t>(it - block->ids.begin());
}

} // namespace dataset
