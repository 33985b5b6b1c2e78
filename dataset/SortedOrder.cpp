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

// An unsigned number ordered like the value, so that most comparisons of a sort are one integer comparison:
// the first eight (folded) bytes of a string, big-endian, or the bits of a date arranged to order like the
// doubles. `whole` tells whether the number stands for the whole value.
std::uint64_t SortKey(std::string_view v, FieldType type, const FoldTable* fold, bool& whole) {
    whole = type == FieldType::DateTime || v.size() <= 8;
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

void SortedOrder::Build(const RecordStore& store, const IdList& ids) {
    struct Keyed {
        std::uint64_t key;
        RecordId id;
        bool whole;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(ids.size());
    ids.ForEach([&](RecordId id) {
        bool whole;
        const std::uint64_t key = SortKey(PackedValue(store.Get(id), field_), type_, fold_, whole);
        keyed.push_back({key, id, whole});
    });
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
    // Equal keys mean equal values unless a value is longer than its key: such runs are sorted in full.
    for (auto run = keyed.begin(); run != keyed.end();) {
        auto end = run + 1;
        bool whole = run->whole;
        for (; end != keyed.end() && end->key == run->key; ++end)
            whole = whole && end->whole;
        if (!whole)
            std::sort(run, end, [&](const Keyed& a, const Keyed& b) { return Less(store, a.id, b.id); });
        run = end;
    }
    std::vector<RecordId> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed)
        sorted.push_back(k.id);
    ids_.Assign(sorted);
    built_ = true;
}

std::size_t SortedOrder::LowerBound(const RecordStore& store, const IdList& ids, RecordId id) const {
    return ids.PartitionPoint([&](RecordId other) { return Less(store, other, id); });
}

void SortedOrder::Insert(const RecordStore& store, RecordId id) {
    ids_.Insert(LowerBound(store, ids_, id), id);
}

void SortedOrder::Erase(const RecordStore& store, RecordId id) {
    const std::size_t at = LowerBound(store, ids_, id);
    if (at < ids_.size() && ids_[at] == id)
        ids_.Erase(at);
}

} // namespace dataset
