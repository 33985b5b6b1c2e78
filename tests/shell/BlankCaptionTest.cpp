#include "tests/support/MainWindowFixture.h"

namespace {

// This test program's version block has empty values: the caption is the two separating blanks.
TEST_F(MainWindowTest, CaptionOfEmptyVersionValuesIsTwoBlanks) {
    EXPECT_EQ(Start().Text(), "  ");
}

} // namespace
