#include "dataset/KeySort.h"
#include "platform/Parallel.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace dataset {
namespace {

// A record at one depth of the sort: where its key is, eight key bytes from there (zeros past the end,
// big-endian), the eight after those, and how many bytes the key has left, up to 9, which tells a key that
// ends from one that goes on. Sixteen bytes are read at every other depth: reading a key is a cache miss.
struct Item {
    std::uint64_t chunk;
    std::uint64_t next;
    const unsigned char* key;
    std::uint32_t id;
    std::uint16_t length;
    std::uint16_t rest;
};

bool Before(const Item& a, const Item& b) {
    if (a.chunk != b.chunk)
        return a.chunk < b.chunk;
    if (a.rest != b.rest)
        return a.rest < b.rest;
    return a.id < b.id;
}

std::uint64_t Chunk(const Item& item, std::size_t depth) {
    std::uint64_t chunk = 0;
    for (std::size_t i = depth; i < depth + 8; ++i)
        chunk = chunk << 8 | (i < item.length ? item.key[i] : 0u);
    return chunk;
}

// Makes `chunk` and `rest` those of `depth`, from the key or, when the last read went that far, from `next`.
void Load(Item& item, std::size_t depth, bool fromNext) {
    if (fromNext) {
        item.chunk = item.next;
    } else {
        item.chunk = Chunk(item, depth);
        item.next = Chunk(item, depth + 8);
    }
    item.rest = static_cast<std::uint16_t>(std::min<std::size_t>(item.length - depth, 9));
}

// Byte `digit` of an item's sort value, the least significant first: `rest`, then the chunk's bytes.
unsigned Digit(const Item& item, int digit) {
    return digit == 0 ? item.rest : static_cast<unsigned>(item.chunk >> (8 * (digit - 1))) & 0xFFu;
}

constexpr std::size_t kSmall = 64; // a run this short is sorted by comparison

// The buckets of a stable pass on byte `digit`: bucket b is [bounds[b], bounds[b + 1]).
using Bounds = std::array<std::size_t, 257>;

// The most significant digit, from `digit` down, on which the items differ: the chunk bytes all of them share
// are skipped at once, as keys often have long beginnings in common.
int TopDigit(const Item* first, const Item* last, int digit) {
    std::uint64_t differ = 0;
    for (const Item* it = first + 1; it < last; ++it)
        differ |= it->chunk ^ first->chunk;
    return std::min(digit, differ == 0 ? 0 : (static_cast<int>(std::bit_width(differ)) + 7) / 8);
}

// One stable pass that puts the items in order of byte `digit`, false (and nothing moved) when they all have
// the same byte there.
bool Distribute(Item* first, Item* last, int digit, std::vector<Item>& scratch, Bounds& bounds) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    Bounds start{};
    for (const Item* it = first; it != last; ++it)
        ++start[Digit(*it, digit) + 1];
    if (start[Digit(*first, digit) + 1] == n)
        return false;
    for (std::size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    bounds = start;
    scratch.resize(std::max(scratch.size(), n));
    for (const Item* it = first; it != last; ++it)
        scratch[start[Digit(*it, digit)]++] = *it;
    std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), first);
    return true;
}

// A stable sort by (chunk, rest) from byte `digit` down, the most significant first: each byte splits the
// run into buckets and only a bucket of differing items goes on to the next byte, so keys that are few and
// repeated cost few passes. The items come in id order within equal values, so they stay in it.
void RadixSort(Item* first, Item* last, int digit, std::vector<Item>& scratch) {
    if (static_cast<std::size_t>(last - first) <= kSmall) {
        std::sort(first, last, Before);
        return;
    }
    Bounds bounds;
    for (digit = TopDigit(first, last, digit); digit >= 0; --digit) {
        if (!Distribute(first, last, digit, scratch, bounds))
            continue; // one byte for all: on to the next
        for (std::size_t b = 0; b < 256; ++b)
            if (bounds[b + 1] - bounds[b] > 1)
                RadixSort(first + bounds[b], first + bounds[b + 1], digit - 1, scratch);
        return;
    }
}

// Sorts items [first, last), loaded at `depth`, from byte `digit` of that depth down; then the items equal so
// far whose keys go on are told apart by their next eight bytes, and so on.
void SortFrom(Item* first, Item* last, std::size_t depth, bool loadedFromNext, int digit, std::vector<Item>& scratch) {
    struct Run {
        Item* first;
        Item* last;
        std::size_t depth;
        bool fromNext;
    };
    std::vector<Run> runs;
    const auto sort = [&](const Run& run, int from) {
        RadixSort(run.first, run.last, from, scratch);
        for (Item* it = run.first; it != run.last;) {
            Item* end = it + 1;
            while (end != run.last && end->chunk == it->chunk && end->rest == it->rest)
                ++end;
            if (it->rest > 8 && end - it > 1)
                runs.push_back({it, end, run.depth + 8, !run.fromNext});
            it = end;
        }
    };
    sort({first, last, depth, loadedFromNext}, digit);
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (Item* it = run.first; it != run.last; ++it)
            Load(*it, run.depth, run.fromNext);
        sort(run, 8);
    }
}

} // namespace

void SortByKey(std::vector<RecordId>& ids, const SortKeys& keys) {
    std::vector<Item> items(ids.size());
    const std::size_t workers = platform::MemorySlices();
    constexpr std::size_t kMinimumSlice = 1u << 15;
    // Reading the keys is where the time goes: cache misses, which threads wait for side by side.
    platform::ForEachSlice(ids.size(), workers, kMinimumSlice, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const std::string_view key = keys.Get(ids[i]);
            items[i].key = reinterpret_cast<const unsigned char*>(key.data());
            items[i].length = static_cast<std::uint16_t>(key.size());
            items[i].id = ids[i];
            Load(items[i], 0, false);
        }
    });
    Item* const first = items.data();
    Item* const last = first + items.size();
    std::vector<std::vector<Item>> scratch(workers);
    // The first pass splits the items into buckets that are sorted on their own, several at once, the largest
    // first.
    Bounds bounds;
    const int digit = items.size() > kMinimumSlice ? TopDigit(first, last, 8) : 0;
    if (digit == 0 || !Distribute(first, last, digit, scratch[0], bounds)) {
        SortFrom(first, last, 0, false, 8, scratch[0]);
    } else {
        std::vector<std::size_t> order;
        for (std::size_t b = 0; b < 256; ++b)
            if (bounds[b + 1] - bounds[b] > 1)
                order.push_back(b);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return bounds[a + 1] - bounds[a] > bounds[b + 1] - bounds[b];
        });
        platform::ForEachTask(order.size(), workers, [&](std::size_t worker, std::size_t task) {
            const std::size_t b = order[task];
            SortFrom(first + bounds[b], first + bounds[b + 1], 0, false, digit - 1, scratch[worker]);
        });
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = items[i].id;
}

} // namespace dataset
