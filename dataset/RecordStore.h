#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dataset {

using RecordId = std::uint32_t;

// Packed records by id. A loaded table's records point into the file's bytes (in blocks), which the store
// keeps; records posted later are owned one by one. Ids stay valid until the store is reset; a removed id is
// never reused.
class RecordStore {
public:
    void Reset(std::vector<std::unique_ptr<char[]>> fileBlocks, std::vector<const char*> records);
    void Clear() { Reset({}, {}); }
    RecordId Add(std::unique_ptr<char[]> record);
    // Room for `more` records to be added.
    void Reserve(std::size_t more);
    void Replace(RecordId id, std::unique_ptr<char[]> record);
    void Remove(RecordId id);
    const char* Get(RecordId id) const { return records_[id]; }
    // Ids handed out so far, removed ones included.
    std::size_t Slots() const { return records_.size(); }

    // From a mark on, a record replaced or removed keeps its version of the mark, and records added are noted;
    // a new mark starts again, Reset drops it.
    void Mark();
    bool Marked() const { return marked_; }
    // Each id replaced, removed or added since the mark, once, ascending, with its record at the mark (null
    // for one added since), which lasts until the next mark or Reset.
    std::vector<std::pair<RecordId, const char*>> ChangedSinceMark() const;

private:
    // Keeps the record of `id` as it is now, when it is the first change of `id` since the mark.
    void KeepForMark(RecordId id);

    std::vector<std::unique_ptr<char[]>> fileBlocks_;
    std::vector<const char*> records_;                            // nullptr once removed
    std::unordered_map<RecordId, std::unique_ptr<char[]>> owned_; // records not in the file bytes
    bool marked_ = false;
    std::unordered_map<RecordId, const char*> atMark_;  // changed since the mark -> its record then
    std::vector<std::unique_ptr<char[]>> keptForMark_; // owned records of the mark that were replaced since
};

} // namespace dataset
