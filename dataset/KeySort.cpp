#include "dataset/KeySort.h"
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

// A stable sort by (chunk, rest) from byte `digit` down, the most significant first: each byte splits the
// run into buckets and only a bucket of differing items goes on to the next byte, so keys that are few and
// repeated cost few passes. The items come in id order within equal values, so they stay in it.
void RadixSort(Item* first, Item* last, int digit, std::vector<Item>& scratch) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n <= kSmall) {
        std::sort(first, last, Before);
        return;
    }
    // The chunk bytes all items share are skipped at once: keys often have long beginnings in common.
    std::uint64_t differ = 0;
    for (const Item* it = first + 1; it != last; ++it)
        differ |= it->chunk ^ first->chunk;
    digit = std::min(digit, differ == 0 ? 0 : (static_cast<int>(std::bit_width(differ)) + 7) / 8);
    for (; digit >= 0; --digit) {
        std::array<std::size_t, 257> start{};
        for (const Item* it = first; it != last; ++it)
            ++start[Digit(*it, digit) + 1];
        if (start[Digit(*first, digit) + 1] == n)
            continue; // one byte for all: on to the next
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        const std::array<std::size_t, 257> bounds = start;
        scratch.resize(std::max(scratch.size(), n));
        for (const Item* it = first; it != last; ++it)
            scratch[start[Digit(*it, digit)]++] = *it;
        std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), first);
        for (std::size_t b = 0; b < 256; ++b)
            if (bounds[b + 1] - bounds[b] > 1)
                RadixSort(first + bounds[b], first + bounds[b + 1], digit - 1, scratch);
        return;
    }
}

} // namespace

void SortByKey(std::vector<RecordId>& ids, const SortKeys& keys) {
    std::vector<Item> items(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string_view key = keys.Get(ids[i]);
        items[i].key = reinterpret_cast<const unsigned char*>(key.data());
        items[i].length = static_cast<std::uint16_t>(key.size());
        items[i].id = ids[i];
    }
    std::vector<Item> scratch;
    struct Run {
        std::size_t first, last, depth;
        bool fromNext;
    };
    std::vector<Run> runs{{0, items.size(), 0, false}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        Item* first = items.data() + run.first;
        Item* last = items.data() + run.last;
        for (Item* it = first; it != last; ++it)
            Load(*it, run.depth, run.fromNext);
        RadixSort(first, last, 8, scratch);
        // Items equal so far whose keys go on are told apart by their next eight bytes.
        for (Item* it = first; it != last;) {
            Item* end = it + 1;
            while (end != last && end->chunk == it->chunk && end->rest == it->rest)
                ++end;
            if (it->rest > 8 && end - it > 1)
                runs.push_back({static_cast<std::size_t>(it - items.data()),
                                static_cast<std::size_t>(end - items.data()), run.depth + 8, !run.fromNext});
            it = end;
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = items[i].id;
}

} // namespace dataset
