/*
 * Checks IdList, a sequence of record ids kept in blocks, against plain vectors holding the same
 * ids. One test applies the same random insertions and removals to both and compares size, order,
 * indexing and Find as it goes. The other checks Find and PartitionPoint on a sorted list with
 * known answers.
 */
#include "dataset/IdList.h"
#include <gtest/gtest.h>
#include <random>

using dataset::IdList;
using dataset::RecordId;

namespace {

// Random insertions and removals across many blocks, checked against a plain vector after every step; Find is
// asked from the start, so its map from id to block has to follow every split and emptied block.
TEST(IdList, BehavesLikeAVectorAcrossBlockSplitsAndEmptiedBlocks) {
    // The fixed seed repeats the same steps on each run, so a failing step can be reproduced.
    std::mt19937 random(7);
    std::vector<RecordId> model(5000);
    for (std::size_t i = 0; i < model.size(); ++i)
        model[i] = static_cast<RecordId>(i);
    IdList list;
    list.Assign(model);
    EXPECT_EQ(list.Find(4999), 4999u);
    // New ids start above the 0 to 4999 already present, and none is used twice, so Find has one
    // right answer.
    RecordId next = 100000;
    std::vector<RecordId> removed;
    for (int step = 0; step < 6000; ++step) {
        // About two steps in three insert during the first half and one in three after it, so the
        // list grows and then shrinks. An empty model forces an insertion, which keeps the removal
        // branch from indexing nothing.
        const bool grow = model.empty() || (step < 3000 ? random() % 3 != 0 : random() % 3 == 0);
        if (grow) {
            // Mostly in one place, so one block overflows and splits again and again.
            const std::size_t at =
                random() % 4 == 0 ? random() % (model.size() + 1) : std::min<std::size_t>(77, model.size());
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next);
            list.Insert(at, next++);
        } else {
            // Removing mostly at the front uses up the leading blocks.
            const std::size_t at = random() % 4 == 0 ? random() % model.size() : 0;
            removed.push_back(model[at]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            list.Erase(at);
        }
        ASSERT_EQ(list.size(), model.size());
        if (step % 500 == 0 || model.size() < 50) {
            std::vector<RecordId> seen;
            list.ForEach([&](RecordId id) { seen.push_back(id); });
            ASSERT_EQ(seen, model) << "step " << step;
            for (std::size_t i = 0; i < model.size(); i += 97) {
                ASSERT_EQ(list[i], model[i]);
                ASSERT_EQ(list.Find(model[i]), i) << "step " << step;
            }
            // A removed id never returns, so it must not be found. Before the first removal, next
            // serves as an id not yet inserted.
            ASSERT_EQ(list.Find(removed.empty() ? next : removed.back()), IdList::npos);
        }
    }
    while (!model.empty()) {
        model.pop_back();
        list.Erase(list.size() - 1);
    }
    EXPECT_TRUE(list.empty());
    // A list emptied by removals must accept insertions again.
    list.Insert(0, 5);
    EXPECT_EQ(list[0], 5u);
}

TEST(IdList, FindAndPartitionPoint) {
    std::vector<RecordId> ids;
    for (RecordId i = 0; i < 5000; ++i)
        ids.push_back(i * 2);
    IdList list;
    list.Assign(ids);
    EXPECT_EQ(list.Find(4000), 2000u);
    EXPECT_EQ(list.Find(4001), IdList::npos);
    // The ids are the even numbers to 9998. Probes 2047 and 2048 both give 1024, and 9999 and
    // 20000 give 5000, the size.
    for (RecordId probe : {0u, 1u, 2047u, 2048u, 9998u, 9999u, 20000u})
        EXPECT_EQ(list.PartitionPoint([&](RecordId id) { return id < probe; }),
                  static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), probe) - ids.begin()))
            << probe;
    EXPECT_EQ(IdList().PartitionPoint([](RecordId) { return true; }), 0u);
}

} // namespace
