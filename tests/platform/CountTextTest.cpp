/*
 * Checks GroupedCount on both sides of the first comma, 999 and 1000, and up to the largest 32-bit
 * value.
 */
#include "platform/CountText.h"
#include <gtest/gtest.h>

TEST(CountText, GroupsThousandsByCommas) {
    const struct {
        std::size_t count;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {100001, "100,001"}, {2000000, "2,000,000"},
                 {4294967295u, "4,294,967,295"}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::GroupedCount(c.count), c.text);
}
