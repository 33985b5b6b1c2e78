#include "dataset/RecordStore.h"
#include "dataset/DataSetError.h"

namespace dataset {

void RecordStore::Reset(std::unique_ptr<char[]> fileBytes, std::vector<const char*> records) {
    owned_.clear();
    records_ = std::move(records);
    fileBytes_ = std::move(fileBytes);
}

RecordId RecordStore::Add(std::unique_ptr<char[]> record) {
    if (records_.size() >= 0x7FFFFFFFu)
        throw EDataSetError("The table cannot hold more records");
    const auto id = static_cast<RecordId>(records_.size());
    records_.push_back(record.get());
    owned_[id] = std::move(record);
    return id;
}

void RecordStore::Reserve(std::size_t more) {
    records_.reserve(records_.size() + more);
    owned_.reserve(owned_.size() + more);
}

void RecordStore::Replace(RecordId id, std::unique_ptr<char[]> record) {
    records_[id] = record.get();
    owned_[id] = std::move(record);
}

void RecordStore::Remove(RecordId id) {
    records_[id] = nullptr;
    owned_.erase(id);
}

} // namespace dataset
