/*
 * Maps ids to packed records through raw pointers, whose bytes belong either to the file blocks or
 * to `owned_`. After Mark, each change first notes the record's earlier pointer, so
 * ChangedSinceMark can report what differs.
 */
#include "dataset/RecordStore.h"
#include "dataset/DataSetError.h"
#include <algorithm>

namespace dataset {

void RecordStore::Reset(std::vector<std::unique_ptr<char[]>> fileBlocks, std::vector<const char*> records) {
    marked_ = false;
    atMark_.clear();
    keptForMark_.clear();
    owned_.clear();
    records_ = std::move(records);
    fileBlocks_ = std::move(fileBlocks);
}

RecordId RecordStore::Add(std::unique_ptr<char[]> record) {
    if (records_.size() >= 0x7FFFFFFFu)
        throw EDataSetError("The table cannot hold more records");
    const auto id = static_cast<RecordId>(records_.size());
    records_.push_back(record.get());
    owned_[id] = std::move(record);
    // Null marks the id as new, and its presence makes KeepForMark ignore later changes to it.
    if (marked_)
        atMark_.emplace(id, nullptr);
    return id;
}

void RecordStore::Reserve(std::size_t more) {
    records_.reserve(records_.size() + more);
    owned_.reserve(owned_.size() + more);
}

void RecordStore::Replace(RecordId id, std::unique_ptr<char[]> record) {
    // Must come first: the assignment to `owned_` below would otherwise free the version the mark
    // still needs.
    KeepForMark(id);
    records_[id] = record.get();
    owned_[id] = std::move(record);
}

void RecordStore::Remove(RecordId id) {
    KeepForMark(id);
    // The slot stays, so later ids do not shift.
    records_[id] = nullptr;
    owned_.erase(id);
}

void RecordStore::Mark() {
    marked_ = true;
    atMark_.clear();
    keptForMark_.clear();
}

std::vector<std::pair<RecordId, const char*>> RecordStore::ChangedSinceMark() const {
    std::vector<std::pair<RecordId, const char*>> changed(atMark_.begin(), atMark_.end());
    // Ids are unique here, so the pointers do not affect the order.
    std::sort(changed.begin(), changed.end());
    return changed;
}

void RecordStore::KeepForMark(RecordId id) {
    if (!marked_ || !atMark_.emplace(id, records_[id]).second)
        return;
    // A record in the file's bytes has no entry here and needs none, as its block outlives the
    // mark.
    if (const auto own = owned_.find(id); own != owned_.end())
        keptForMark_.push_back(std::move(own->second));
}

} // namespace dataset
