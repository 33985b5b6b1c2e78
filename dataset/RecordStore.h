#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dataset {

using RecordId = std::uint32_t;

// Packed records by id. A loaded table's records point into the file's bytes, which the store keeps; records
// posted later are owned one by one. Ids stay valid until the store is reset; a removed id is never reused.
class RecordStore {
public:
    void Reset(std::unique_ptr<char[]> fileBytes, std::vector<const char*> records);
    void Clear() { Reset(nullptr, {}); }
    RecordId Add(std::unique_ptr<char[]> record);
    // Room for `more` records to be added.
    void Reserve(std::size_t more);
    void Replace(RecordId id, std::unique_ptr<char[]> record);
    void Remove(RecordId id);
    const char* Get(RecordId id) const { return records_[id]; }
    // Ids handed out so far, removed ones included.
    std::size_t Slots() const { return records_.size(); }

private:
    std::unique_ptr<char[]> fileBytes_;
    std::vector<const char*> records_;                            // nullptr once removed
    std::unordered_map<RecordId, std::unique_ptr<char[]>> owned_; // records not in the file bytes
};

} // namespace dataset
