#include "dataset/SortedOrder.h"
#include "dataset/Record.h"
#include <algorithm>
#include <bit>
#include <cstdint>

namespace dataset {
namespace {

// Null dates sort first, then by value.
int CompareDates(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return int(!a.empty()) - int(!b.empty());
    const double x = DecodeDate(a), y = DecodeDate(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// An unsigned number ordered like the value, so most comparisons of a sort are one integer comparison: the first
// eight (folded) bytes of a string, big-endian, or the bits of a date arranged to order like the doubles.
std::uint64_t SortKey(std::string_view v, FieldType type, const FoldTable* fold) {
    if (type == FieldType::DateTime) {
        if (v.empty())
            return 0;
        const auto bits = std::bit_cast<std::uint64_t>(DecodeDate(v));
        return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
    }
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto c = i < v.size() ? static_cast<unsigned char>(v[i]) : 0;
        key = key << 8 | (fold ? (*fold)[c] : c);
    }
    return key;
}

} // namespace

int SortedOrder::Compare(std::string_view a, std::string_view b) const {
    if (type_ == FieldType::DateTime)
        return CompareDates(a, b);
    return fold_ ? CompareFolded(a, b, *fold_) : a.compare(b);
}

bool SortedOrder::Less(const RecordStore& store, RecordId a, RecordId b) const {
    const int c = Compare(PackedValue(store.Get(a), field_), PackedValue(store.Get(b), field_));
    return c != 0 ? c < 0 : a < b;
}

void SortedOrder::Build(const RecordStore& store, const std::vector<RecordId>& ids) {
    struct Keyed {
        std::uint64_t key;
        RecordId id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(ids.size());
    for (RecordId id : ids)
        keyed.push_back({SortKey(PackedValue(store.Get(id), field_), type_, fold_), id});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : Less(store, a.id, b.id);
    });
    ids_.clear();
    ids_.reserve(keyed.size() + keyed.size() / 8);
    for (const Keyed& k : keyed)
        ids_.push_back(k.id);
    built_ = true;
}

void SortedOrder::Forget() {
    ids_ = {};
    built_ = false;
}

std::size_t SortedOrder::LowerBound(const RecordStore& store, const std::vector<RecordId>& ids,
                                    RecordId id) const {
    const auto it =
        std::lower_bound(ids.begin(), ids.end(), id, [&](RecordId a, RecordId b) { return Less(store, a, b); });
    return static_cast<std::size_t>(it - ids.begin());
}

void SortedOrder::Insert(const RecordStore& store, RecordId id) {
    ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(LowerBound(store, ids_, id)), id);
}

void SortedOrder::Erase(const RecordStore& store, RecordId id) {
    const std::size_t at = LowerBound(store, ids_, id);
    if (at < ids_.size() && ids_[at] == id)
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace dataset
