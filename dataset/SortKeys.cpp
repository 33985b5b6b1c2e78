#include "dataset/SortKeys.h"
#include "dataset/Collation.h"
#include "dataset/Record.h"
#include "platform/Parallel.h"
#include "platform/SystemSortKey.h"
#include <algorithm>
#include <bit>
#include <cstring>

namespace dataset {
namespace {

// A key's length is kept in 16 bits; a collation key of a very long value is cut, which orders such values by
// their first several thousand characters only.
constexpr std::size_t kMaxKeyBytes = 65535;

} // namespace

void SortKeys::AppendKey(std::vector<unsigned char>& out, std::string_view value) const {
    if (type_ == FieldType::DateTime) {
        if (!value.empty()) {
            // +0.0 makes -0 the same key as 0, as the numbers are equal.
            const auto bits = std::bit_cast<std::uint64_t>(DecodeDate(value) + 0.0);
            // Negative numbers have all bits flipped, others only the sign bit, so unsigned order
            // is numeric order: -2.0 gives 3FFF..., -1.0 gives 400F..., 1.0 gives BFF0.... The
            // bytes go out highest first, for a bytewise compare.
            const std::uint64_t ordered = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
            for (int shift = 56; shift >= 0; shift -= 8)
                out.push_back(static_cast<unsigned char>(ordered >> shift));
        }
    } else if (collate_) {
        thread_local std::string key; // kept from value to value, which saves its allocation
        key.clear();
        AppendCollationKey(key, value);
        out.insert(out.end(), key.begin(), key.begin() + std::min(key.size(), kMaxKeyBytes));
    } else if (fold_) {
        for (char c : value)
            out.push_back((*fold_)[static_cast<unsigned char>(c)]);
    } else {
        out.insert(out.end(), value.begin(), value.end());
    }
}

void SortKeys::Grow(RecordId id) {
    if (id >= start_.size()) {
        // Growing by at least half keeps ids that come in one by one from resizing each time: at
        // size 100, id 100 gives 150 places. New places have length 0, an empty key.
        start_.resize(std::max<std::size_t>(id + 1, start_.size() * 3 / 2), 0);
        length_.resize(start_.size(), 0);
    }
}

void SortKeys::Set(RecordId id, std::string_view value) {
    Grow(id);
    liveBytes_ -= length_[id];
    // This must come before `start` is taken, as compacting moves the end of the buffer. With
    // 100,000 live bytes it happens past 265,536, so the copying is spread over many calls.
    if (bytes_.size() + kDateBytes + value.size() > 2 * liveBytes_ + 65536)
        Compact();
    const std::size_t start = bytes_.size();
    AppendKey(bytes_, value);
    start_[id] = static_cast<std::uint32_t>(start);
    length_[id] = static_cast<std::uint16_t>(bytes_.size() - start);
    liveBytes_ += length_[id];
}

void SortKeys::SetAll(const std::vector<RecordId>& ids, const std::function<std::string_view(RecordId)>& valueOf) {
    if (ids.empty())
        return;
    Grow(*std::max_element(ids.begin(), ids.end()));
    for (RecordId id : ids)
        liveBytes_ -= length_[id];
    constexpr std::size_t kMinimumSlice = 1u << 15;
    std::vector<std::vector<unsigned char>> slices(
        collate_ && !platform::SortKeysScaleAcrossThreads() ? 1 : platform::MemorySlices());
    std::vector<std::pair<std::size_t, std::size_t>> ranges(slices.size());
    // Each slice makes its keys apart, with starts counted in its own bytes; they are put one after another.
    platform::ForEachSlice(ids.size(), slices.size(), kMinimumSlice, [&](std::size_t s, std::size_t first, std::size_t last) {
        ranges[s] = {first, last};
        std::vector<unsigned char>& out = slices[s];
        // Room for the whole slice as its first keys foretell, so that millions of keys are not grown by doubling
        // (which can ask for twice their size in one block), then for the rest.
        constexpr std::size_t kForetelling = 1024;
        out.reserve(std::min(last - first, kForetelling) * 64);
        for (std::size_t i = first; i < last; ++i) {
            if (i == first + kForetelling) {
                const std::uint64_t foretold = std::uint64_t{out.size()} * (last - first) / kForetelling * 9 / 8;
                out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(foretold + 4096, out.max_size())));
            }
            const RecordId id = ids[i];
            const std::size_t start = out.size();
            AppendKey(out, valueOf(id));
            start_[id] = static_cast<std::uint32_t>(start);
            length_[id] = static_cast<std::uint16_t>(out.size() - start);
        }
    });
    // The first slice becomes the keys' block when there is none yet (the one slice of the system's keys: no
    // second copy); the others are put after it.
    std::size_t s = 0;
    if (bytes_.empty()) {
        bytes_ = std::move(slices[0]);
        liveBytes_ += bytes_.size();
        s = 1;
    }
    std::size_t joined = bytes_.size();
    for (std::size_t t = s; t < slices.size(); ++t)
        joined += slices[t].size();
    bytes_.reserve(joined);
    for (; s < slices.size(); ++s) {
        const auto offset = static_cast<std::uint32_t>(bytes_.size());
        bytes_.insert(bytes_.end(), slices[s].begin(), slices[s].end());
        liveBytes_ += slices[s].size();
        for (std::size_t i = ranges[s].first; i < ranges[s].second; ++i)
            start_[ids[i]] += offset;
    }
}

void SortKeys::Clear() {
    // Moved from empty vectors, which gives their memory back, as assigning {} would not.
    bytes_ = decltype(bytes_)();
    start_ = decltype(start_)();
    length_ = decltype(length_)();
    liveBytes_ = 0;
}

void SortKeys::Drop(RecordId id) {
    // The bytes stay as a gap until Compact. SortedOrder::Erase finds a record's place by its key,
    // so it drops the key last.
    if (id < length_.size()) {
        liveBytes_ -= length_[id];
        length_[id] = 0;
    }
}

void SortKeys::Compact() {
    std::vector<unsigned char> packed;
    packed.reserve(2 * liveBytes_ + 65536);
    for (std::size_t id = 0; id < start_.size(); ++id) {
        const std::uint32_t start = static_cast<std::uint32_t>(packed.size());
        packed.insert(packed.end(), bytes_.begin() + start_[id], bytes_.begin() + start_[id] + length_[id]);
        start_[id] = start;
    }
    bytes_ = std::move(packed);
}

int CompareKeys(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c;
    // When one key begins the other, the shorter comes first: "ab" before "abc", and an empty key
    // before any other.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace dataset
