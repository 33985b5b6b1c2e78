#include "dataset/IdList.h"
#include <algorithm>

namespace dataset {

std::size_t IdList::BlockOf(std::size_t index) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) -
                                    starts_.begin()) -
           1;
}

RecordId IdList::operator[](std::size_t index) const {
    const std::size_t b = BlockOf(index);
    return blocks_[b][index - starts_[b]];
}

void IdList::Restart(std::size_t fromBlock) {
    starts_.resize(blocks_.size());
    for (std::size_t b = fromBlock; b < blocks_.size(); ++b)
        starts_[b] = b == 0 ? 0 : starts_[b - 1] + blocks_[b - 1].size();
}

void IdList::Assign(const std::vector<RecordId>& ids) {
    blocks_.clear();
    for (std::size_t at = 0; at < ids.size(); at += kBlock)
        blocks_.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(at),
                             ids.begin() + static_cast<std::ptrdiff_t>(std::min(at + kBlock, ids.size())));
    size_ = ids.size();
    Restart(0);
}

void IdList::Clear() {
    blocks_.clear();
    starts_.clear();
    size_ = 0;
}

void IdList::Insert(std::size_t index, RecordId id) {
    if (blocks_.empty()) {
        blocks_.push_back({id});
        ++size_;
        Restart(0);
        return;
    }
    // At the very end the last block grows; elsewhere the block holding `index` takes it.
    const std::size_t b = index >= size_ ? blocks_.size() - 1 : BlockOf(index);
    std::vector<RecordId>& block = blocks_[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(index - starts_[b]), id);
    ++size_;
    if (block.size() >= 2 * kBlock) {
        std::vector<RecordId> tail(block.begin() + static_cast<std::ptrdiff_t>(kBlock), block.end());
        block.resize(kBlock);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
    }
    Restart(b + 1);
}

void IdList::Erase(std::size_t index) {
    const std::size_t b = BlockOf(index);
    std::vector<RecordId>& block = blocks_[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(index - starts_[b]));
    --size_;
    if (block.empty())
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    Restart(b);
}

std::size_t IdList::Find(RecordId id) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const auto it = std::find(blocks_[b].begin(), blocks_[b].end(), id);
        if (it != blocks_[b].end())
            return starts_[b] + static_cast<std::size_t>(it - blocks_[b].begin());
    }
    return npos;
}

} // namespace dataset
