/*
 * Checks that PhoneKey gives one key to the different ways of writing a number, and different keys
 * or none to texts that should not match. An empty key means that the text holds no number fit for
 * comparing.
 */
#include "directory/duplicates/PhoneKey.h"
#include <gtest/gtest.h>

using duplicates::PhoneKey;

namespace {

struct SameNumber {
    const char* a;
    const char* b;
};

class PhoneKeyAlike : public testing::TestWithParam<SameNumber> {};

TEST_P(PhoneKeyAlike, GiveOneKey) {
    // Two empty keys would also be equal, so the comparison below proves something only once the
    // key is known to hold a number.
    EXPECT_FALSE(PhoneKey(GetParam().a).empty());
    EXPECT_EQ(PhoneKey(GetParam().a), PhoneKey(GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(NationalAndInternationalForms, PhoneKeyAlike, testing::Values(
    SameNumber{"+44 20 7946 0958", "020 7946 0958"},
    SameNumber{"+44 (0)20 7946 0958", "0044.20.7946.0958"},
    SameNumber{"+49 30 1234567", "030/123 45 67"},
    SameNumber{"0049 (30) 123-4567", "(030) 1234567"},
    SameNumber{"+33 1 23 45 67 89", "01.23.45.67.89"},
    SameNumber{"+39 06 1234 5678", "06 1234 5678"},
    SameNumber{"+1 (555) 123-4567", "555.123.4567"},
    SameNumber{"1-555-123-4567", "(555) 123 4567"},
    SameNumber{"+41 44 668 18 00", "044 668 18 00 ext. 12"},
    SameNumber{"+358 9 1234567", "09 123 4567"}));

struct Different {
    const char* a;
    const char* b;
};

class PhoneKeyApart : public testing::TestWithParam<Different> {};

TEST_P(PhoneKeyApart, GiveOtherKeysOrNone) {
    const std::string a = PhoneKey(GetParam().a), b = PhoneKey(GetParam().b);
    // An empty key is enough, which is why a pair may consist of the same text twice, such as "12"
    // and "12".
    EXPECT_TRUE(a.empty() || a != b) << a;
}

INSTANTIATE_TEST_SUITE_P(OtherNumbers, PhoneKeyApart, testing::Values(
    Different{"+44 20 7946 0958", "+44 20 7946 0959"},
    Different{"020 7946 0958", "020 7946 095"},
    Different{"", ""},
    Different{"  ", "n/a"},
    Different{"12", "12"},       // an extension tells no one apart
    Different{"ext. 4711", "x 4711"}));

} // namespace
