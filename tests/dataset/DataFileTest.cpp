/*
 * Checks how a table is written to its file and read back, and how a damaged or foreign file is
 * turned away. Several tests save a small table, change its bytes on purpose, write them back and
 * compare the loader's message. Two ways of reading are held against each other: a DataSet loading
 * the file, and ReadTable working in pieces of different sizes. A derived fixture adds a saved
 * file whose byte offsets are known, and the tests that patch bytes rely on them. Patched bytes
 * need a new checksum before loading, or the complaint about the checksum hides the one looked
 * for.
 */
#include "tests/support/TempDir.h"
#include "TestTable.h"
#include "dataset/Crc32.h"
#include "dataset/DataFile.h"
#include "dataset/Record.h"
#include "platform/DateTime.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace dataset;
using testing::HasSubstr;

namespace {

// Binary mode keeps Windows from translating line ends, which would shift the offsets the tests
// patch and compare.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a load follows. Truncating matters because tests write shorter content over longer content at
// the same path.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts a correct checksum on bytes changed on purpose, so the loader's other checks are what answers.
std::string WithChecksum(std::string bytes) {
    // The checksum covers all bytes but the last four, where it is stored itself, lowest byte
    // first. With fewer than four bytes size() - 4 would wrap round, so such inputs must not come
    // here; Refusal is called with fixChecksum off for them.
    const std::uint32_t crc = Crc32(0, bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return bytes;
}

// The file read in pieces of `pieceBytes`: its records' values one after the other, or the refusal.
std::string ReadInPieces(const std::string& path, std::size_t pieceBytes) {
    try {
        // Each value is followed by '|', so a value that slips from one field into the next
        // changes the text: "ab" and "" give "ab||", "a" and "b" give "a|b|".
        const TableImage image = ReadTable(path, pieceBytes);
        std::string values;
        for (const char* record : image.records)
            for (const std::string& value : UnpackRecord(record, static_cast<int>(image.fields.size())))
                values += value + '|';
        return values;
    } catch (const EDamagedFile& e) {
        // A refusal becomes plain text, so it can be compared between piece sizes just as values
        // are. Other errors, such as a file that cannot be opened, pass through to the caller.
        return e.Message();
    }
}

// A table loaded or refused, and the same read in small pieces, so that lengths, records and the checksum
// lie across two: each check the loader makes says the same, and a table loads the same.
std::string LoadError(const std::string& path) {
    const std::string whole = ReadInPieces(path, kTablePieceBytes);
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    // The limit keeps large files quick: one of 49 bytes is read in all five sizes, one of 490042
    // bytes just in pieces of 4099, since 64 * 1000 is still below its size.
    for (const std::size_t pieceBytes : {1, 3, 7, 64, 4099})
        if (pieceBytes * 1000 >= size) // a thousand pieces at most
            EXPECT_EQ(ReadInPieces(path, pieceBytes), whole) << "in pieces of " << pieceBytes << " bytes";
    DataSet ds;
    try {
        ds.LoadFromFile(path);
    } catch (const EDamagedFile& e) {
        // A refused load must not leave a new data set open with half its records.
        EXPECT_FALSE(ds.Active());
        return e.Message();
    }
    return "loaded";
}

class DataFileTest : public testing::Test {
protected:
    // dir must stay declared before path: members are initialised in this order, and path is made
    // from dir.
    TempDir dir;
    const std::string path = dir.File("Data.dat");
};

// Saves three rows chosen for their limits, loads them into a second data set and compares
// definitions, state and values. A last save of the loaded table must give the same bytes, which
// also catches differences that the fields' getters would not show.
TEST_F(DataFileTest, EverythingWrittenLoadsUnchanged) {
    // Every ASCII character but zero, then characters of two, three and four bytes.
    std::string everyByte;
    // Zero is left out because a text ends at it. The 127 characters here and the 25 added below
    // make 152, within the field's size of 255.
    for (int b = 1; b < 0x80; ++b)
        everyByte += static_cast<char>(b);
    everyByte += "Łukasz Ζωή Дворжак 山田太郎 \xF0\x9F\x98\x80";
    DataSet ds;
    ds.AddFieldDef({"Bytes", FieldType::String, 255, false});
    ds.AddFieldDef({"Short", FieldType::String, 3, false});
    ds.AddFieldDef({"When", FieldType::DateTime, 0, false});
    ds.AddFieldDef({"Must", FieldType::String, 65535, true});
    ds.CreateDataSet();
    const double when = platform::EncodeDateTime(2031, 2, 28, 23, 59, 58);
    const double before1899 = platform::EncodeDateTime(1850, 6, 1, 6, 0, 0);
    // The second row has empty texts, a null date and a required text of 65535 characters, the
    // largest size a definition may have. The third fills the field of size 3 with three
    // characters that take seven bytes.
    const struct {
        std::string bytes, shortText;
        double date; // 0: null
        std::string must;
    } rows[] = {
        {everyByte, "abc", when, "x"},
        {"", "", 0, std::string(65535, 'm')},
        {"plain", "山\x01田", before1899, "y"},
    };
    for (const auto& r : rows) {
        ds.Append();
        ds.Fields(0).SetText(r.bytes);
        ds.Fields(1).SetText(r.shortText);
        if (r.date != 0)
            ds.Fields(2).SetDateTime(r.date);
        ds.Fields(3).SetText(r.must);
        ds.Post();
    }
    ds.SaveToFile(path);
    // A save goes through a file with ".new" added to its name; after a success that file must be
    // gone.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    DataSet back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.FieldCount(), 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(back.Fields(f).Name(), ds.Fields(f).Name());
        EXPECT_EQ(back.Fields(f).Type(), ds.Fields(f).Type());
        EXPECT_EQ(back.Fields(f).Size(), ds.Fields(f).Size());
        EXPECT_EQ(back.Fields(f).Required(), ds.Fields(f).Required());
    }
    EXPECT_EQ(back.CodePage(), 65001);
    EXPECT_EQ(back.FileCodePage(), 65001);
    // An index is not taken over from the file, and loading does not count as a change.
    EXPECT_EQ(back.IndexName(), "");
    EXPECT_EQ(back.ChangeCount(), 0);
    ASSERT_EQ(back.RecordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        back.MoveTo(row);
        EXPECT_EQ(back.Fields(0).Text(), rows[row].bytes);
        EXPECT_EQ(back.Fields(1).Text(), rows[row].shortText);
        EXPECT_EQ(back.Fields(2).IsNull(), rows[row].date == 0);
        // A null date reads as 0, so this line holds for the row without a date too; IsNull above
        // is what tells null from a stored 0.
        EXPECT_EQ(back.Fields(2).AsDateTime(), rows[row].date);
        EXPECT_EQ(back.Fields(3).Text(), rows[row].must);
    }
    back.SaveToFile(dir.File("again.dat"));
    EXPECT_EQ(ReadBytes(dir.File("again.dat")), ReadBytes(path)) << "a load and a save change nothing";
}

// Every table made before the programs spoke UTF-8 is in Windows-1252: it loads converted, and the next save
// writes the new form.
TEST_F(DataFileTest, AWindows1252FileLoadsConvertedAndIsSavedAsUtf8) {
    DataSet old;
    // The code page comes before the fields and rows, so the bytes added below are kept as
    // Windows-1252 and not checked as UTF-8.
    old.SetCodePage(1252);
    CreateTestTable(old);
    AddRow(old, {"M\xFCller", "\xC9mile \x80", "\xC5lesund", "\x81\x9F"}); // the largest value: 10 bytes
    AddRow(old, {"Oakes"});
    old.SaveToFile(path);
    // The code page is the two-byte number at offset 10, lowest byte first: 1252 is 0x04E4, hence
    // E4 04.
    ASSERT_EQ(ReadBytes(path).substr(10, 2), "\xE4\x04"); // 1252

    DataSet ds;
    ds.LoadFromFile(path);
    // CodePage tells how the texts are held now, FileCodePage how the file has them. They differ
    // from the load of an old file until the next save.
    EXPECT_EQ(ds.CodePage(), 65001);
    EXPECT_EQ(ds.FileCodePage(), 1252);
    ds.First();
    EXPECT_EQ(ds.Fields(0).Text(), "Müller");
    // Converted texts can grow: these 7 bytes become 10, as É takes two bytes and the euro sign
    // three.
    EXPECT_EQ(ds.Fields(1).Text(), "Émile €");
    EXPECT_EQ(ds.Fields(2).Text(), "Ålesund");
    // 0x81 has no character in Windows-1252 and comes through as the control character U+0081, so
    // no byte is lost.
    EXPECT_EQ(ds.Fields(3).Text(), "\u0081Ÿ");
    EXPECT_EQ(ds.RowText(1, 0), "Oakes");

    ds.SaveToFile(path);
    EXPECT_EQ(ds.FileCodePage(), 65001);
    EXPECT_EQ(ReadBytes(path).substr(10, 2), "\xE9\xFD"); // 65001
    DataSet back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.FileCodePage(), 65001);
    EXPECT_EQ(back.RowText(0, 1), "Émile €");
}

// Tries each shorter length of a good file, then each byte with one bit flipped. The checksum is
// left as it was, since a CRC changes with any single flipped bit. Which check answers depends on
// the place, so just the start of the message is compared.
TEST_F(DataFileTest, EveryCutAndEveryDamagedByteIsRefusedNamingTheFile) {
    DataSet ds;
    CreateTestTable(ds);
    AddRow(ds, {"Jones", "Ann", "Paris", "75001"});
    AddRow(ds, {"Smith"});
    ds.SaveToFile(path);
    const std::string whole = ReadBytes(path);
    const std::string cut = dir.File("cut.dat");
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteBytes(cut, whole.substr(0, length));
        const std::string message = LoadError(cut);
        EXPECT_THAT(message, HasSubstr("Cannot load '" + cut + "': ")) << "cut at " << length;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        WriteBytes(cut, damaged);
        EXPECT_THAT(LoadError(cut), HasSubstr("Cannot load '" + cut + "': ")) << "byte " << at;
    }
    // The counterpart: the undamaged bytes under the same name load, so the refusals above came
    // from the damage.
    WriteBytes(cut, whole);
    EXPECT_EQ(LoadError(cut), "loaded");
}

// A table of the string field Name (size 5) and the date field When, holding one record "abc" with no date:
// header 0..19, field descriptions 20..37, the record 38..44, checksum 45..48.
class CraftedFileTest : public DataFileTest {
protected:
    // Makes the file the tests patch. Each field description is a length byte, the name, a type
    // byte, a two-byte size and a flags byte: Name takes 20..28, When 29..37. In the record each
    // value has a two-byte length before it, so "abc" starts at 40 and the empty date is the zero
    // length at 43.
    void SetUp() override {
        DataSet ds;
        ds.AddFieldDef({"Name", FieldType::String, 5, false});
        ds.AddFieldDef({"When", FieldType::DateTime, 0, false});
        ds.CreateDataSet();
        AddRow(ds, {"abc"});
        ds.SaveToFile(path);
        good = ReadBytes(path);
        // 20 + 9 + 9 + 7 + 4 bytes. If the format changes, this stops the tests here, before their
        // fixed offsets hit the wrong bytes.
        ASSERT_EQ(good.size(), 49u);
    }
    // Writes the bytes over the fixture's file, with a fitting checksum unless told otherwise, and
    // returns the loader's message without its "Cannot load" start. A text without that start,
    // such as "loaded", comes back unchanged.
    std::string Refusal(std::string bytes, bool fixChecksum = true) {
        WriteBytes(path, fixChecksum ? WithChecksum(std::move(bytes)) : bytes);
        const std::string message = LoadError(path);
        const std::string prefix = "Cannot load '" + path + "': ";
        return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
    }
    // Tests copy this before patching, so one case does not carry over into the next.
    std::string good;
};

// Each case changes one thing in the good file and expects the message for just that fault. Where
// a patch holds zero bytes, the string is built with its length, as a plain literal would end at
// the first zero.
TEST_F(CraftedFileTest, EachFaultIsNamed) {
    // Overwrites bytes in place, so the offsets after them stay valid.
    const auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Makes the file longer: what stood at the offset and after it moves back, the checksum
    // included.
    const auto inserted = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.insert(at, bytes);
        return b;
    };
    EXPECT_EQ(Refusal("", false), "the file is empty");
    EXPECT_EQ(Refusal("MZ\x90", false), "it is not a contact table file");
    EXPECT_EQ(Refusal(good.substr(0, 12), false), "the file is cut short (12 bytes)");
    EXPECT_EQ(Refusal(patched(0, "VNTRTBX")), "it is not a contact table file");
    EXPECT_EQ(Refusal(patched(8, std::string("\2\0", 2))),
              "it has the format version 2, this program reads version 1");
    EXPECT_EQ(Refusal(patched(45, std::string(4, '\0')), false),
              "the checksum does not match: the file is damaged or incomplete");
    EXPECT_EQ(Refusal(patched(14, "\1")), "the header is damaged");
    EXPECT_EQ(Refusal(patched(12, std::string("\0\0", 2))), "the field count 0 is out of range");
    EXPECT_EQ(Refusal(patched(12, "\xFF\x7F")), "the field count 32767 is out of range");
    // The third description would begin at the record: its length byte 3 takes 39..41 as the name,
    // 42 as the type and 43..44 as the size, and the flags would fall on 45, where the checksum
    // starts.
    EXPECT_EQ(Refusal(patched(12, std::string("\3\0", 2))),
              "field description 3 runs past the end of the data");
    EXPECT_EQ(Refusal(patched(16, "\xFF\xFF\xFF\xFF")), "the record count 4294967295 does not fit the file");
    // Two records need at least 8 bytes, a two-byte length for each of their two values, but just
    // 7 stand before the checksum.
    EXPECT_EQ(Refusal(patched(16, std::string("\2\0\0\0", 4))), "the record count 2 does not fit the file");
    EXPECT_EQ(Refusal(patched(16, std::string(4, '\0'))), "7 bytes follow the last record");
    EXPECT_EQ(Refusal(patched(20, "\xF0")), "field description 1 runs past the end of the data");
    // Writing "When" over the first name makes both fields bear the same one.
    EXPECT_EQ(Refusal(patched(21, "When")), "Duplicate field name 'When'");
    EXPECT_EQ(Refusal(patched(21, "Na\tm")), "Field name 'Na\tm' holds a control character");
    EXPECT_EQ(Refusal(patched(25, "\x09")), "field 1 ('Name') has the unknown type 9");
    EXPECT_EQ(Refusal(patched(26, std::string("\0\0", 2))), "Field 'Name' needs a size of 1 to 65535");
    EXPECT_EQ(Refusal(patched(28, "\x02")), "field 1 ('Name') has unknown flags");
    EXPECT_EQ(Refusal(patched(28, "\x01")), "loaded"); // Name is required, and set
    EXPECT_EQ(Refusal(patched(34, "\x01")), "Field 'When' needs a size of 1 to 65535"); // now a string
    EXPECT_EQ(Refusal(patched(35, "\x01")), "field 2 ('When') is a date-time with the size 1");
    EXPECT_EQ(Refusal(patched(37, "\x01")), "record 1, field 'When': a required value is missing");
    // The text becomes "abcdef", and its length at 38 must follow, or the loader would stumble
    // over the layout before it came to the size.
    std::string longer = inserted(43, "def");
    longer[38] = 6;
    EXPECT_EQ(Refusal(longer), "record 1, field 'Name': 6 characters exceed the size 5");
    EXPECT_EQ(Refusal(patched(40, std::string("a\0c", 3))),
              "record 1, field 'Name': the text holds a zero byte");
    EXPECT_EQ(Refusal(patched(38, "\x40")), "record 1 runs past the end of the data");
    // The date would take the four bytes 45..48. They are in the file but hold the checksum, which
    // does not count as record data.
    EXPECT_EQ(Refusal(patched(43, "\4")), "record 1 runs past the end of the data");
    EXPECT_EQ(Refusal(inserted(45, "xyz")), "3 bytes follow the last record");
    // 1251 is 0x04E3, so E3 04 in the file.
    EXPECT_EQ(Refusal(patched(10, "\xE3\x04")),
              "its texts are in the code page 1251, which this program does not read");
    // 0xE9 begins a three-byte character in UTF-8, and the "b" after it cannot continue one.
    EXPECT_EQ(Refusal(patched(40, "\xE9")), "record 1, field 'Name': the text is not valid UTF-8");
    EXPECT_EQ(Refusal(patched(10, "\xE4\x04")), "loaded"); // the same bytes read as 1252
}

// Five characters of any script fill a field of size 5, whatever their bytes.
TEST_F(CraftedFileTest, SizesCountCharacters) {
    // The length at 38 counts bytes, the field's size characters: the first name below is 15 bytes
    // long but 5 characters. Just the low byte of the length is set, so a name must stay below 256
    // bytes.
    const auto named = [&](const std::string& name) {
        std::string b = good;
        b[38] = static_cast<char>(name.size());
        b.replace(40, 3, name);
        return b;
    };
    EXPECT_EQ(Refusal(named("山田太郎子")), "loaded");
    EXPECT_EQ(Refusal(named("\xF0\x9F\x98\x80Ζωή!")), "loaded");
    EXPECT_EQ(Refusal(named("山田太郎子供")), "record 1, field 'Name': 6 characters exceed the size 5");
}

TEST_F(CraftedFileTest, DateValuesAreChecked) {
    // Gives the record's empty date a value: its length goes to 43, the raw bytes to 45, before
    // the checksum.
    const auto withDate = [&](const std::string& raw) {
        std::string b = good;
        b[43] = static_cast<char>(raw.size());
        b.insert(45, raw);
        return b;
    };
    // Eight zero bytes are the date-time 0.0, a value; a null date has the length 0 instead.
    EXPECT_EQ(Refusal(withDate(std::string(8, '\0'))), "loaded");
    EXPECT_EQ(Refusal(withDate("abcd")), "record 1, field 'When': a date-time of 4 bytes");
    EXPECT_EQ(Refusal(withDate(std::string("\0\0\0\0\0\0\xF8\x7F", 8))),
              "record 1, field 'When': the date-time is out of range"); // NaN
    // 0x4159000000000000 is 1.5625 * 2^22, that is 6553600 days.
    EXPECT_EQ(Refusal(withDate(std::string("\0\0\0\0\0\0\x59\x41", 8))),
              "record 1, field 'When': the date-time is out of range"); // 6.5 million days

    // -0.0, as another tool may write it, is 0.0 once loaded, and is saved so.
    WriteBytes(path, WithChecksum(withDate(std::string("\0\0\0\0\0\0\0\x80", 8))));
    DataSet ds;
    ds.LoadFromFile(path);
    // The bits are compared because -0.0 == 0.0 holds and would hide a sign that was kept.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ds.Fields(1).AsDateTime()), 0u);
    ds.Edit();
    ds.Fields(0).SetText("abd");
    ds.SaveToFile(path);
    // "abd" is as long as "abc", so the date still stands at 45..52.
    EXPECT_EQ(ReadBytes(path).substr(45, 8), std::string(8, '\0'));
}

// Large enough that its values are checked in several slices at once, and its checksum made so.
TEST_F(CraftedFileTest, ALargeTableNamesTheFirstFaultInTheFileAndTheChecksumBeforeAnyOther) {
    constexpr std::size_t kRecords = 70000;
    std::string bytes = good.substr(0, 38);
    // 70000 is 0x11170, so the bytes are 70, 11 and 01; the fourth byte of the count is already
    // zero from the one-record file.
    bytes[16] = static_cast<char>(kRecords & 0xFF);
    bytes[17] = static_cast<char>((kRecords >> 8) & 0xFF);
    bytes[18] = static_cast<char>(kRecords >> 16);
    for (std::size_t r = 0; r < kRecords; ++r)
        bytes += good.substr(38, 7);
    // Room for the checksum, which Refusal fills in unless it is told not to.
    bytes += std::string(4, '\0');
    // Records count from 1, as in the messages: record 20000 starts at 38 + 7 * 19999 = 140031.
    // The text begins 2 bytes further on, the date's length 5.
    const auto recordAt = [](std::size_t record) { return 38 + 7 * (record - 1); };
    EXPECT_EQ(Refusal(bytes), "loaded");

    std::string twoFaults = bytes;
    // The later fault is set as well, so that a slice finishing early with record 50000 must not
    // win over record 20000.
    twoFaults[recordAt(50000) + 2] = '\xE9';
    twoFaults[recordAt(20000) + 3] = '\0';
    EXPECT_EQ(Refusal(twoFaults), "record 20000, field 'Name': the text holds a zero byte");
    EXPECT_EQ(Refusal(twoFaults, false), "the checksum does not match: the file is damaged or incomplete");

    // A value's fault comes before a fault of the layout further on, as the file is read front to back.
    std::string oneMore = bytes;
    // Raising the low byte from 0x70 to 0x71 is enough for 70001. That many records need at least
    // 280004 bytes, so the count itself passes and reading fails at the record that is not there.
    oneMore[16] = static_cast<char>((kRecords + 1) & 0xFF);
    EXPECT_EQ(Refusal(oneMore), "record 70001 runs past the end of the data");
    oneMore[recordAt(60000) + 2] = '\xE9';
    EXPECT_EQ(Refusal(oneMore), "record 60000, field 'Name': the text is not valid UTF-8");
    oneMore[recordAt(70000) + 5] = '\x01'; // a date of one byte, then the record runs past the end
    EXPECT_EQ(Refusal(oneMore), "record 60000, field 'Name': the text is not valid UTF-8");
}

// Computes the same checksum in one go, from two pieces joined, and in slices, and expects one
// result.
TEST(Crc32Test, PiecesJoinedAndSlicesGiveTheChecksumOfTheWhole) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(0, check.data(), check.size()), 0xCBF43926u); // the polynomial's published check value
    // 12595257 bytes, not a round number, so that slices of equal length do not come out even.
    std::string bytes(3u << 22 | 12345, '\0');
    std::uint32_t state = 1;
    // A simple generator with a fixed start gives the same bytes in each run; the unsigned product
    // wraps round by definition.
    for (char& c : bytes)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const std::uint32_t whole = Crc32(0, bytes.data(), bytes.size());
    // The cuts at 0 and at the full size leave one piece empty, which must not change the result.
    // The length given to Crc32Joined is that of the second piece.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(4096), bytes.size() - 1,
                            bytes.size()})
        EXPECT_EQ(Crc32Joined(Crc32(0, bytes.data(), cut), Crc32(0, bytes.data() + cut, bytes.size() - cut),
                              bytes.size() - cut),
                  whole)
            << "cut at " << cut;
    EXPECT_EQ(Crc32InSlices(bytes.data(), bytes.size()), whole);
    EXPECT_EQ(Crc32InSlices(check.data(), check.size()), 0xCBF43926u);
}

// The path is never written here. The handler for EDamagedFile stands first, so a wrong
// classification is caught there and not taken for the plain file error.
TEST_F(DataFileTest, AFileThatCannotBeOpenedIsNotCalledDamaged) {
    DataSet ds;
    try {
        ds.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const EDamagedFile&) {
        FAIL() << "a missing file is not damaged";
    } catch (const EDataFileError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot open '" + path + "'"));
    }
}

TEST_F(DataFileTest, AFailedSaveLeavesTheOldFileWhole) {
    DataSet ds;
    CreateTestTable(ds);
    AddRow(ds, {"Old"});
    ds.SaveToFile(path);
    const std::string old = ReadBytes(path);
    AddRow(ds, {"New"});
    // Where the new file would go stands a folder: creating it fails even for an administrator.
    std::filesystem::create_directory(path + ".new");
    // With something inside it the folder cannot be taken away by a plain remove either.
    std::filesystem::create_directory(path + ".new/x");
    try {
        ds.SaveToFile(path);
        FAIL() << "no error";
    } catch (const EDataFileError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot save '" + path + "': "));
    }
    EXPECT_EQ(ReadBytes(path), old);
    // Both added rows count: neither the earlier good save nor the failed one sets the count back.
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(ds.RecordCount(), 2);
    std::filesystem::remove_all(path + ".new");
    // With the obstacle gone the same data set saves, so the failure did no harm to the records in
    // memory.
    ds.SaveToFile(path);
    DataSet back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.RecordCount(), 2);
}

// Saving does not create folders that are missing.
TEST_F(DataFileTest, ASaveIntoAMissingFolderFails) {
    DataSet ds;
    CreateTestTable(ds);
    EXPECT_THROW(ds.SaveToFile(dir.File("no/such/folder/Data.dat")), EDataFileError);
}

} // namespace
