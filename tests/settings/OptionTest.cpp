/*
 * Checks the registry wrapper TOption against raw registry access: a value is written one way and
 * read the other, so both the stored form and the conversion are covered. The fixture clears one
 * key per process and points BasePath at it, while the tests set Section and the name lists as
 * needed. Reads fall back to a default when the key or value is missing or of another kind. Writes
 * are dropped silently when the key can't be opened for them, but raise an error when an opened
 * key refuses the value.
 */
#include "directory/settings/Option.h"
#include "tests/support/RawRegistry.h"
#include "platform/Exception.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>

namespace {

// Each test process has a key of its own, so these tests may run side by side.
class OptionTest : public ::testing::Test {
protected:
    const std::string path = "SOFTWARE\\VntrTests\\Option" + std::to_string(GetCurrentProcessId());
    TOption option;

    // Starts without the key, which the tests for missing keys rely on.
    void SetUp() override {
        raw::deleteTree(path);
        // TOption gets the path with a backslash at both ends, because Section is appended to it
        // as it stands; the raw helpers take the bare path.
        option.BasePath = "\\" + path + "\\";
    }
    void TearDown() override { raw::deleteTree(path); }

    // Looks in the base key itself and takes no notice of Section.
    std::optional<raw::Value> stored(const std::string& name) const { return raw::get(path, name); }
};

// Reading must not create the key as a side effect, so its absence is checked after all four kinds
// of read.
TEST_F(OptionTest, ReadsOfAMissingKeyGiveDefaultsAndCreateNothing) {
    EXPECT_EQ(option.ReadIntegerValue("Count"), 0);
    EXPECT_EQ(option.ReadStringValue("Name"), "");
    EXPECT_EQ(option.ReadDateTimeValue("When"), 0.0);
    EXPECT_FALSE(option.ReadBoolValue("Flag"));
    EXPECT_FALSE(raw::keyExists(path));
}

// An integer write needs an existing key and is otherwise lost without an error; text, date and
// flag writes create the key themselves. Code that stores a number first in a new key would lose
// it.
TEST_F(OptionTest, IntegerWriteOnAMissingKeyCreatesNothingWhileTheOtherWritesCreateIt) {
    option.WriteIntegerValue("Count", 7);
    EXPECT_FALSE(raw::keyExists(path));

    option.WriteStringValue("Name", "x");
    ASSERT_TRUE(raw::keyExists(path));
    option.WriteIntegerValue("Count", 7);
    EXPECT_EQ(option.ReadIntegerValue("Count"), 7);

    // The plus sign turns each lambda into a plain function pointer. Without it the two would have
    // different types and couldn't share one list.
    for (auto write : {+[](TOption& o) { o.WriteDateTimeValue("When", 1.5); },
                       +[](TOption& o) { o.WriteBoolValue("Flag", true); }}) {
        // Removed anew for each write, so that each must create the key on its own.
        raw::deleteTree(path);
        write(option);
        EXPECT_TRUE(raw::keyExists(path));
    }
}

TEST_F(OptionTest, ValuesAreStoredInTheirFormsAndReadBack) {
    option.WriteStringValue("Text", "abc");
    option.WriteStringValue("Empty", "");
    option.WriteIntegerValue("Negative", -1);
    option.WriteIntegerValue("Lowest", INT_MIN);
    option.WriteDateTimeValue("When", 45000.25);
    option.WriteBoolValue("Yes", true);
    option.WriteBoolValue("No", false);

    // Texts carry their characters only, without a terminating zero.
    EXPECT_EQ(stored("Text"), raw::text("abc"));
    EXPECT_EQ(stored("Empty"), raw::text(""));
    // A negative number is stored by its bit pattern, so -1 becomes 0xFFFFFFFF and reads back as
    // -1.
    EXPECT_EQ(stored("Negative"), (raw::Value{REG_DWORD, raw::dword(0xFFFFFFFF)}));
    EXPECT_EQ(stored("Yes"), (raw::Value{REG_DWORD, raw::dword(1)}));
    EXPECT_EQ(stored("No"), (raw::Value{REG_DWORD, raw::dword(0)}));
    // A date is stored as the eight bytes of the double, unrounded. 45000.25 has an exact binary
    // form, so comparing for equality is sound.
    double when = 45000.25;
    std::vector<BYTE> eightBytes(sizeof when);
    std::memcpy(eightBytes.data(), &when, sizeof when);
    EXPECT_EQ(stored("When"), (raw::Value{REG_BINARY, eightBytes}));

    EXPECT_EQ(option.ReadStringValue("Text"), "abc");
    EXPECT_EQ(option.ReadStringValue("Empty"), "");
    EXPECT_EQ(option.ReadIntegerValue("Negative"), -1);
    EXPECT_EQ(option.ReadIntegerValue("Lowest"), INT_MIN);
    EXPECT_EQ(option.ReadDateTimeValue("When"), 45000.25);
    EXPECT_TRUE(option.ReadBoolValue("Yes"));
    EXPECT_FALSE(option.ReadBoolValue("No"));
}

// Other programs may store a text with or without its ending zero, so both must read alike.
// Variables such as %WINDIR% come back unexpanded. The explicit length 5 keeps the zero inside
// "ab\0cd" in the test data, and the read then stops at "ab".
TEST_F(OptionTest, TextReadsTakeBothTextKindsWithOrWithoutTerminatorUpToTheFirstZero) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
        const char* expected;
    } cases[] = {
        {"Terminated", REG_SZ, raw::utf16("abc", true), "abc"},
        {"Bare", REG_SZ, raw::utf16("abc"), "abc"},
        {"Expandable", REG_EXPAND_SZ, raw::utf16("%WINDIR%\\x", true), "%WINDIR%\\x"},
        {"ExpandableBare", REG_EXPAND_SZ, raw::utf16("%TEMP%"), "%TEMP%"},
        {"InnerZero", REG_SZ, raw::utf16(std::string_view("ab\0cd", 5), true), "ab"},
        {"NoData", REG_SZ, {}, ""},
    };
    for (const auto& c : cases) {
        raw::set(path, c.name, c.type, c.data);
        EXPECT_EQ(option.ReadStringValue(c.name), c.expected) << c.name;
    }
}

// Type and size must both fit, and nothing is converted: the text "12" reads as 0 and not as 12.
// "Short" has the four bytes of an integer but the wrong type; "Wide" has the eight bytes of a
// date but is no binary value.
TEST_F(OptionTest, ValuesOfAnotherKindOrSizeReadAsDefaults) {
    raw::set(path, "Text", REG_SZ, raw::utf16("12", true));
    raw::set(path, "Number", REG_DWORD, raw::dword(5));
    raw::set(path, "Wide", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    raw::set(path, "Short", REG_BINARY, {1, 2, 3, 4});
    raw::set(path, "List", REG_MULTI_SZ, raw::utf16(std::string_view("a\0\0", 3)));

    for (const char* name : {"Text", "Wide", "Short", "Missing"}) {
        EXPECT_EQ(option.ReadIntegerValue(name), 0) << name;
        EXPECT_FALSE(option.ReadBoolValue(name)) << name;
    }
    for (const char* name : {"Number", "Wide", "Short", "List"})
        EXPECT_EQ(option.ReadStringValue(name), "") << name;
    for (const char* name : {"Text", "Number", "Wide", "Short"})
        EXPECT_EQ(option.ReadDateTimeValue(name), 0.0) << name;
}

TEST_F(OptionTest, AnyNumberOtherThanZeroReadsAsTrue) {
    raw::set(path, "Seven", REG_DWORD, raw::dword(7));
    EXPECT_TRUE(option.ReadBoolValue("Seven"));
}

// Section is put straight behind BasePath, so it brings its own closing backslash.
TEST_F(OptionTest, SectionExtendsTheKeyPath) {
    option.Section = "Inner\\";
    option.WriteStringValue("Name", "deep");
    EXPECT_EQ(raw::get(path + "\\Inner", "Name"), raw::text("deep"));
}

// The names found replace the old lists instead of being added to them, hence the stale entries at
// the start. Unlike the reads, listing creates a missing key.
TEST_F(OptionTest, ListNamesCreatesTheKeyAndListsSubKeysAndValues) {
    option.KeyNames = {"stale"};
    option.ValueNames = {"stale"};
    option.ListNames();
    EXPECT_TRUE(raw::keyExists(path));
    EXPECT_TRUE(option.KeyNames.empty());
    EXPECT_TRUE(option.ValueNames.empty());

    raw::set(path + "\\Sub", "x", REG_DWORD, raw::dword(1));
    raw::set(path, "One", REG_DWORD, raw::dword(1));
    raw::set(path, "Two", REG_SZ, raw::utf16("2"));
    option.ListNames();
    EXPECT_EQ(option.KeyNames, std::vector<std::string>{"Sub"});
    EXPECT_EQ(option.ValueNames, (std::vector<std::string>{"One", "Two"}));
}

// Here the lists keep their old contents, while a key that opens but is empty clears them. The
// writes give up without an error.
TEST_F(OptionTest, AKeyThatCannotOpenLeavesListsAloneAndWritesNothing) {
    // A key name may not exceed 255 characters, so this key can neither be opened nor created.
    option.Section = std::string(300, 'k') + "\\";
    option.KeyNames = {"kept"};
    option.ValueNames = {"kept too"};
    option.ListNames();
    option.WriteStringValue("Name", "x");
    option.WriteIntegerValue("Count", 1);
    EXPECT_EQ(option.KeyNames, std::vector<std::string>{"kept"});
    EXPECT_EQ(option.ValueNames, std::vector<std::string>{"kept too"});
    EXPECT_EQ(option.ReadStringValue("Name"), "");
}

// Reading must ask for no more than read access, or a protected key would seem to hold nothing.
// Writes find that they can't open the key and leave the stored values alone.
TEST_F(OptionTest, AKeyThatMayOnlyBeReadGivesItsValuesAndIgnoresWrites) {
    option.WriteStringValue("Name", "stored");
    option.WriteIntegerValue("Count", 3);
    raw::makeReadOnly(path);

    EXPECT_EQ(option.ReadStringValue("Name"), "stored");
    EXPECT_EQ(option.ReadIntegerValue("Count"), 3);
    option.WriteStringValue("Name", "changed");
    option.WriteIntegerValue("Count", 4);
    EXPECT_EQ(stored("Name"), raw::text("stored"));
    EXPECT_EQ(stored("Count"), (raw::Value{REG_DWORD, raw::dword(3)}));
}

// The key exists and opens, so it is the value that is refused: a registry value name may have at
// most 16383 characters and this one has 17000. That failure isn't swallowed, and the message must
// contain the name.
TEST_F(OptionTest, AWriteRefusedAfterTheKeyOpenedRaisesAnErrorNamingTheValue) {
    option.WriteStringValue("Name", "x");
    const std::string tooLong(17000, 'v');
    try {
        option.WriteStringValue(tooLong, "y");
        FAIL() << "the write did not raise";
    } catch (const platform::Exception& error) {
        EXPECT_NE(error.Message().find(tooLong), std::string::npos);
    }
}

} // namespace
