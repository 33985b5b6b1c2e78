#include "dataset/KeySort.h"
#include "dataset/Record.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace dataset;

namespace {

// Keys shaped to reach every path of the sort: long shared beginnings (past several eight-byte steps), keys
// that begin others, zero bytes, bytes above 0x7F, equal keys, runs short enough for the comparison sort and
// long enough for the radix passes.
std::vector<std::string> AwkwardValues(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> stems = {"", "http://www.", "http://www.example", "THOMPSON",
                                            std::string(40, 'x'), std::string("a\0b", 3), "\xE9\xC9", "z"};
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        std::string v = stems[random() % stems.size()];
        const std::size_t tail = random() % 12;
        for (std::size_t k = 0; k < tail; ++k)
            v += "\0aAbB9\xFF"[random() % 7];
        values.push_back(v);
    }
    return values;
}

TEST(KeySort, OrdersLikeAComparisonSortTiesByIdWhateverTheShape) {
    // The largest is made and sorted in several slices at once.
    for (std::size_t count : {1u, 7u, 256u, 257u, 5000u, 100000u}) {
        const std::vector<std::string> values = AwkwardValues(count, static_cast<unsigned>(count));
        for (const FoldTable* fold : {static_cast<const FoldTable*>(nullptr), &FoldTableFor(1252)}) {
            SortKeys keys(FieldType::String, fold);
            std::vector<RecordId> ids;
            for (std::size_t i = 0; i < values.size(); ++i)
                ids.push_back(static_cast<RecordId>(i));
            keys.SetAll(ids, [&](RecordId id) { return std::string_view(values[id]); });
            std::vector<RecordId> expected = ids;
            std::stable_sort(expected.begin(), expected.end(), [&](RecordId a, RecordId b) {
                return (fold ? CompareFolded(values[a], values[b], *fold) : values[a].compare(values[b])) < 0;
            });
            SortByKey(ids, keys);
            EXPECT_EQ(ids, expected) << count << (fold ? " folded" : " exact");
        }
    }
}

// Collation keys hold zero bytes between their levels; the sort reads them like any other byte.
TEST(KeySort, CollatedValuesOrderByTheirCollationKeys) {
    const std::vector<std::string> values = {"Zimmer", "émile", "O'Neil", "Emile", "Oakes", "Łukasz", "Lukas",
                                             "Ζωή", "Анна", "ÉMILE", "oneil", ""};
    SortKeys keys(FieldType::String, nullptr, true);
    std::vector<RecordId> ids;
    for (std::size_t i = 0; i < values.size(); ++i) {
        keys.Set(static_cast<RecordId>(i), values[i]);
        ids.push_back(static_cast<RecordId>(i));
    }
    SortByKey(ids, keys);
    std::vector<std::string> sorted;
    for (RecordId id : ids)
        sorted.push_back(values[id]);
    EXPECT_EQ(sorted, (std::vector<std::string>{"", "Emile", "émile", "ÉMILE", "Lukas", "Łukasz", "Oakes", "oneil",
                                                "O'Neil", "Zimmer", "Ζωή", "Анна"}));
}

TEST(KeySort, DatesOrderAsNumbersWithNullFirst) {
    const std::vector<std::string> values = {EncodeDate(45000.5), "", EncodeDate(-657434.0), EncodeDate(0.0),
                                             EncodeDate(-0.0), EncodeDate(-1.25), EncodeDate(2958465.9)};
    SortKeys keys(FieldType::DateTime, nullptr);
    std::vector<RecordId> ids;
    for (std::size_t i = 0; i < values.size(); ++i) {
        keys.Set(static_cast<RecordId>(i), values[i]);
        ids.push_back(static_cast<RecordId>(i));
    }
    SortByKey(ids, keys);
    EXPECT_EQ(ids, (std::vector<RecordId>{1, 2, 5, 3, 4, 0, 6})); // 0 and -0 are one value: by id
}

// A replaced key is what later comparisons see, also once replacements have made the keys move.
TEST(KeySort, ReplacedKeysAreTheOnesRead) {
    SortKeys keys(FieldType::String, nullptr);
    for (RecordId id = 0; id < 100; ++id)
        keys.Set(id, "first value of a fair length " + std::to_string(id));
    for (int round = 0; round < 400; ++round)
        for (RecordId id = 0; id < 100; ++id)
            keys.Set(id, std::string(static_cast<std::size_t>(round % 7), 'k') + std::to_string(id * round));
    EXPECT_EQ(keys.Get(42), std::to_string(42 * 399)); // the last round, 399 % 7 = 0: no leading k
    keys.Drop(42);
    EXPECT_EQ(keys.Get(42), "");
    EXPECT_EQ(keys.Get(43), std::to_string(43 * 399));
}

} // namespace
