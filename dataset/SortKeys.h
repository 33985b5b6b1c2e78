#pragma once
#include "dataset/CaseFold.h"
#include "dataset/Field.h"
#include "dataset/RecordStore.h"
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace dataset {

// The sort key of each record of one order, by id: bytes that compare (unsigned, byte by byte, a prefix
// first) as the values compare in that order. A string's key is its collation key (dataset/Collation.h) in an
// order that ignores case in a UTF-8 table, its bytes folded in one of another code page, else its bytes; a date's is its eight bytes arranged to compare like the numbers; a null date's is empty, so it comes
// first. A key is made once, when its record comes in, and read by every comparison after that.
class SortKeys {
public:
    // `collate`: a string's key is its collation key (the order ignores case in a UTF-8 table); else `fold`,
    // when not null, folds its bytes.
    SortKeys(FieldType type, const FoldTable* fold, bool collate = false) : type_(type), fold_(fold), collate_(collate) {}

    void Set(RecordId id, std::string_view value);
    // Set for each of `ids` (distinct), made several slices at once: `valueOf` is called on several threads.
    void SetAll(const std::vector<RecordId>& ids, const std::function<std::string_view(RecordId)>& valueOf);
    void Drop(RecordId id);
    // Forgets every key and gives back their memory.
    void Clear();
    std::string_view Get(RecordId id) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + start_[id], length_[id]};
    }
    // Byte `at` of a key, -1 past its end: what orders a key before the longer ones it begins.
    int ByteAt(RecordId id, std::size_t at) const {
        return at < length_[id] ? bytes_[start_[id] + at] : -1;
    }

private:
    void AppendKey(std::vector<unsigned char>& out, std::string_view value) const;
    void Grow(RecordId id);
    void Compact();

    FieldType type_;
    const FoldTable* fold_;
    bool collate_;
    std::vector<unsigned char> bytes_; // keys one after another; a replaced key leaves a gap
    std::vector<std::uint32_t> start_; // by id
    std::vector<std::uint16_t> length_;
    std::size_t liveBytes_ = 0;
};

// <0, 0, >0 as key a orders before, with or after key b.
int CompareKeys(std::string_view a, std::string_view b);

} // namespace dataset
