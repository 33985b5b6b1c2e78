/*
 * Pins down how dates become day numbers and text, and back again. A value is a double whose whole
 * part counts days and whose fraction is the time of day. The tests first fix the encoding with
 * known day numbers, then use EncodeDateTime to build the inputs and expected values for the text
 * conversions. The expected texts assume month-first dates and a 12-hour clock, so another locale
 * would break them.
 */
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(DateTime, DaysCountFrom30December1899) {
    EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDateTime(1900, 1, 1), 2.0);
    // 100 years of 365 days plus 24 leap days (1900 has none) make 36524, added to the 2 of 1
    // January 1900.
    EXPECT_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDateTime(2024, 2, 29), 45351.0);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29), -1.0);
    // The fraction's size is the time, whatever the sign: 6:00 is 0.25, giving -1.25. A plain sum,
    // -1 + 0.25 = -0.75, would mean 18:00 on day 0.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25); // time counts forwards before 1899 too
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 18, 0, 0), 36526.75);
    EXPECT_EQ(EncodeDateTime(100, 1, 1), -657434.0);
    EXPECT_EQ(EncodeDateTime(9999, 12, 31), 2958465.0);
    // One part is out of range in each row; years 99 and 10000 lie just outside the limits encoded
    // above.
    for (const auto& bad : {std::array{2023, 2, 29, 0, 0, 0}, std::array{2023, 13, 1, 0, 0, 0},
                            std::array{99, 12, 31, 0, 0, 0}, std::array{10000, 1, 1, 0, 0, 0},
                            std::array{2023, 1, 1, 24, 0, 0}, std::array{2023, 1, 1, 0, 60, 0}})
        EXPECT_THROW(EncodeDateTime(bad[0], bad[1], bad[2], bad[3], bad[4], bad[5]), platform::Exception);
}

// The locale of this machine (and of a default Wine prefix) writes M/d/yyyy and h:mm:ss AM.
TEST(DateTime, TextIsTheShortDateWithTheTimeWhenThereIsOne) {
    EXPECT_EQ(DateToText(EncodeDateTime(2024, 12, 22, 15, 4, 5)), "12/22/2024");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2024, 12, 22, 15, 4, 5)), "12/22/2024 3:04:05 PM");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2024, 1, 2, 0, 0, 1)), "1/2/2024 12:00:01 AM");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2024, 1, 2)), "1/2/2024");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(1500, 7, 4)), "7/4/1500");
}

TEST(DateTime, EveryTextReadsBackToItsValue) {
    // 45351.999988425926 is 23:59:59 on 29 February 2024, where careless rounding would carry into
    // the next day.
    for (const double v : {0.0, 1.5, -1.25, 45351.999988425926, EncodeDateTime(100, 1, 1, 23, 59, 59),
                           EncodeDateTime(9999, 12, 31, 12, 0, 0), EncodeDateTime(1601, 1, 1, 0, 0, 1)}) {
        const auto back = TryTextToDateTime(DateTimeToText(v));
        ASSERT_TRUE(back) << DateTimeToText(v);
        // Text holds whole seconds, so half a second is the most that may be lost.
        EXPECT_NEAR(*back, v, 0.5 / 86400) << DateTimeToText(v);
    }
}

// Two-digit years split between 29 and 30: 29 gives 2029, 30 gives 1930.
TEST(DateTime, AcceptedTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1/2/2024", EncodeDateTime(2024, 1, 2)},
        {"  01/02/2024  ", EncodeDateTime(2024, 1, 2)},
        {"1-2-2024", EncodeDateTime(2024, 1, 2)},
        {"1/2/24", EncodeDateTime(2024, 1, 2)},
        {"1/2/29", EncodeDateTime(2029, 1, 2)},
        {"1/2/30", EncodeDateTime(1930, 1, 2)},
        {"2/29/2024 13:05", EncodeDateTime(2024, 2, 29, 13, 5, 0)},
        {"2/29/2024 1:05:09 pm", EncodeDateTime(2024, 2, 29, 13, 5, 9)},
        {"2/29/2024 12:00 AM", EncodeDateTime(2024, 2, 29, 0, 0, 0)},
        {"2/29/2024 12:30PM", EncodeDateTime(2024, 2, 29, 12, 30, 0)},
        // The ISO form, whatever the short date's order: a year of four digits first is no month or day.
        {"2027-01-15", EncodeDateTime(2027, 1, 15)},
        {"2027-1-5 9:30", EncodeDateTime(2027, 1, 5, 9, 30, 0)},
    };
    for (const auto& c : cases) {
        const auto value = TryTextToDateTime(c.text);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(value) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}

TEST(DateTime, RefusedTexts) {
    // With AM or PM the hour must be 1 to 12, and an hour without minutes is no time.
    for (const char* text :
         {"", " ", "abc", "1/2", "1/2/2024/5", "13/1/2024", "2/30/2024", "2/29/2023", "1/2/12345",
          "1/2/2024 25:00", "1/2/2024 13:00 PM", "1/2/2024 0:00 AM", "1/2/2024 10", "1/2/2024 10:60",
          "1/2/2024 x", "1/2/2024 10:00 ZM", "1/2/99999", "2027-15-01", "2027-02-30", "027-01-15"}) {
        EXPECT_FALSE(TryTextToDateTime(text)) << text;
        EXPECT_THROW(TextToDateTime(text), platform::Exception) << text;
    }
    try {
        TextToDateTime("soon");
        // Reached only when nothing was thrown.
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "'soon' is not a valid date and time");
    }
}

TEST(DateTime, TodayIsNowWithoutItsTime) {
    const double now = Now();
    const double today = Today();
    // The cast drops any fraction, so equality proves a whole day.
    EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));
    EXPECT_GE(now, today);
    EXPECT_LT(now - today, 1.0 + 1.0 / 86400); // a midnight between the two calls
    EXPECT_GT(today, EncodeDateTime(2020, 1, 1));
}

} // namespace
