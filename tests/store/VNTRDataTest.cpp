/*
 * Runs TVNTRData against real files in a temporary directory: the schema of an empty table,
 * sorting, cutting of long texts, and what Save and loading do to the file and its neighbours. A
 * test usually posts records through AddContact, calls Save, and then checks the result with a
 * second TVNTRData on the same path or by comparing raw bytes, so that it sees the disk and not
 * the first table's memory. Files set aside are recognised by suffixes added to the table's path,
 * such as ".backup1", ".damaged", ".1252-2" and ".other-copy". Expected name lists are in the
 * order of the current index, not in the order of adding.
 */
#include "tests/support/TempDir.h"
#include "directory/store/VNTRData.h"
#include "dataset/DataFile.h"
#include "dataset/Record.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace dataset;
using testing::HasSubstr;
using testing::StartsWith;
using Strings = std::vector<std::string>;

namespace {

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened
// yields an empty string, so a missing file and an empty one look alike here.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record stays pending until Post, which is what makes it count as a change for HasChanges and
// Save. Values are set in the map's key order, and fields not named are left as Insert made them.
void AddContact(TVNTRData& data, const std::map<std::string, std::string>& values) {
    DataSet& ds = data.DataSet();
    ds.Insert();
    for (const auto& [field, text] : values)
        ds.FieldByName(field).SetText(text);
    ds.Post();
}

// Column 0 is LastName, and rows are taken as the table shows them, so the result changes with
// ToggleSort.
Strings LastNames(TVNTRData& data) {
    Strings names;
    for (int row = 0; row < data.DataSet().RowCount(); ++row)
        names.push_back(data.DataSet().RowText(row, 0));
    return names;
}

// Opens a table of its own on the file, so unsaved records of a table the test still holds do not
// appear.
Strings LastNamesIn(const std::string& file) {
    TVNTRData data(file);
    return LastNames(data);
}

class VNTRDataTest : public testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and this one calls
    // dir.File.
    const std::string path = dir.File("Data.dat");
};

TEST_F(VNTRDataTest, WithoutAFileTheTableIsEmptyAndSaveWritesNothing) {
    TVNTRData data(path);
    const Strings names = {"LastName",    "FirstName", "Company",  "KeyWords",    "Phone",
                           "DirectPhone", "Fax",       "Title",    "MeetingDate", "MeetingLocal",
                           "Address",     "City",      "Zip",      "State",       "Country",
                           "Mail",        "Paget",     "HomePage", "ExeName"};
    // Runs parallel to names. The 0 at index 8 belongs to MeetingDate, the one DateTime field; the
    // other entries are the lengths of the String fields.
    const int sizes[] = {50, 50, 50, 50, 25, 25, 25, 40, 0, 50, 50, 50, 10, 20, 20, 50, 50, 50, 255};
    EXPECT_EQ(data.FieldNames(), names);
    EXPECT_EQ(data.FileName(), path);
    DataSet& ds = data.DataSet();
    ASSERT_EQ(ds.FieldCount(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(ds.Fields(i).Name(), names[i]);
        EXPECT_EQ(ds.Fields(i).Type(), i == 8 ? FieldType::DateTime : FieldType::String);
        EXPECT_EQ(ds.Fields(i).Size(), sizes[i]);
        EXPECT_FALSE(ds.Fields(i).Required());
        EXPECT_EQ(ds.Fields(i).DisplayWidth(), 20);
    }
    // The expected order is interleaved, an ascending index followed by its descending twin:
    // LastName, LastNameDesc, FirstName, FirstNameDesc and so on, 38 in all.
    Strings indexes;
    for (int i = 0; i < 19; ++i) {
        indexes.push_back(names[i]);
        indexes.push_back(names[i] + "Desc");
    }
    EXPECT_EQ(ds.IndexNames(), indexes);
    EXPECT_EQ(ds.IndexName(), "LastName");
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_FALSE(data.HasChanges());
    // With no changes Save must not even create an empty table file.
    data.Save();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VNTRDataTest, APostedRecordIsSavedAndTheNextOpenLoadsIt) {
    {
        // The inner block destroys this table before the next one opens, so what is checked below
        // can only come from the file.
        TVNTRData data(path);
        AddContact(data,
                   {{"LastName", "Smith"}, {"MeetingDate", "3/4/2021 10:30"}, {"ExeName", "C:\\c.exe"}});
        EXPECT_TRUE(data.HasChanges());
        data.Save();
        EXPECT_FALSE(data.HasChanges());
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    TVNTRData data(path);
    EXPECT_EQ(data.DataSet().IndexName(), "LastName");
    EXPECT_FALSE(data.HasChanges());
    ASSERT_EQ(data.DataSet().RecordCount(), 1);
    EXPECT_EQ(data.DataSet().FieldByName("ExeName").Text(), "C:\\c.exe");
    // The date was typed without seconds; it comes back as a stored value formatted anew, not as
    // the text that was entered.
    EXPECT_EQ(data.DataSet().FieldByName("MeetingDate").Text(), "3/4/2021 10:30:00 AM");
}

// The program's folder may have a name in any script (a user's folder often has): the save, its atomic
// replace and the load all take the UTF-8 path.
TEST_F(VNTRDataTest, ATableUnderANameInAnyScriptSavesAndLoads) {
    const std::string named = dir.File("Адреса 山田 Łódź.dat");
    {
        TVNTRData data(named);
        AddContact(data, {{"LastName", "Wróblewski"}});
        // This save creates the file and the next one replaces it, so both ways of writing meet
        // the non-ASCII path.
        data.Save();
        AddContact(data, {{"LastName", "山田"}});
        data.Save();
    }
    TVNTRData back(named);
    EXPECT_EQ(LastNames(back), (Strings{"Wróblewski", "山田"}));
}

TEST_F(VNTRDataTest, TheSecondOfTwoSavesDoesNothing) {
    TVNTRData data(path);
    AddContact(data, {{"LastName", "Smith"}});
    data.Save();
    // Removing the file makes a second write visible: had Save written again, the file would be
    // back.
    std::filesystem::remove(path);
    data.Save();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(VNTRDataTest, UnsavedChangesDieWithTheTable) {
    {
        TVNTRData data(path);
        AddContact(data, {{"LastName", "Smith"}});
        data.Save();
        // Posted but not saved; the end of the block drops it, and destroying the table must not
        // write it.
        AddContact(data, {{"LastName", "Jones"}});
    }
    TVNTRData data(path);
    EXPECT_EQ(LastNames(data), (Strings{"Smith"}));
}

TEST_F(VNTRDataTest, ARecordBeingEditedAloneIsNoChangeAndSaveLeavesItAlone) {
    TVNTRData data(path);
    DataSet& ds = data.DataSet();
    ds.Insert();
    ds.FieldByName("LastName").SetText("Pending");
    // A record still in Insert state is not a change until it is posted. Save therefore returns
    // without writing, and without posting or cancelling what the user is typing.
    EXPECT_FALSE(data.HasChanges());
    data.Save();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    EXPECT_EQ(ds.FieldByName("LastName").Text(), "Pending");
}

// The record posted first gives Save something to write, and that forces a decision on the pending
// one. If a field was set, the pending record is posted and saved; if it is untouched, it is
// cancelled, so no blank contact reaches the file.
TEST_F(VNTRDataTest, WithOtherChangesSaveEndsTheRecordBeingEdited) {
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed: posted" : "unchanged: cancelled");
        // Each pass needs its own directory, or the second table would load the file saved by the
        // first.
        TempDir here;
        TVNTRData data(here.File("Data.dat"));
        DataSet& ds = data.DataSet();
        AddContact(data, {{"LastName", "Posted"}});
        ds.Insert();
        if (changed)
            ds.FieldByName("LastName").SetText("Editing");
        data.Save();
        EXPECT_EQ(ds.State(), DataSetState::Browse);
        EXPECT_FALSE(data.HasChanges());
        TVNTRData back(here.File("Data.dat"));
        EXPECT_EQ(LastNames(back), changed ? (Strings{"Editing", "Posted"}) : (Strings{"Posted"}));
    }
}

TEST_F(VNTRDataTest, TitleClicks) {
    TVNTRData data(path);
    const struct {
        const char* click;
        const char* index;
    } steps[] = {
        {"LastName", "LastNameDesc"},
        {"LastName", "LastName"},
        {"City", "City"},
        {"City", "CityDesc"},
        {"Company", "CompanyDesc"},
        {"DirectPhone", "DirectPhoneDesc"},
        {"Phone", "PhoneDesc"},
        {"Phone", "Phone"},
        {"DirectPhone", "DirectPhone"},
        {"Phone", "Phone"},
        {"MeetingDate", "MeetingDate"},
    };
    // The steps share one table, so each expectation depends on the rows before it. A click on the
    // current column flips the direction; a click on another column keeps it: from CityDesc,
    // Company gives CompanyDesc. Phone and DirectPhone follow each other because one name ends in
    // the other, and they must still count as different columns.
    for (const auto& s : steps) {
        data.ToggleSort(s.click);
        EXPECT_EQ(data.DataSet().IndexName(), s.index) << "after a click on " << s.click;
    }
}

// The two paths differ in the case of their file names. Ignoring case, "B.exe" sorts after
// "a.exe", so descending order puts its owner "a" first; a comparison by byte value would give the
// reverse.
TEST_F(VNTRDataTest, ExeNameSortsBothWaysFromEitherDirection) {
    TVNTRData data(path);
    AddContact(data, {{"LastName", "b"}, {"ExeName", "C:\\Cards\\a.exe"}});
    AddContact(data, {{"LastName", "a"}, {"ExeName", "C:\\Cards\\B.exe"}});
    data.ToggleSort("LastName");
    data.ToggleSort("ExeName");
    EXPECT_EQ(data.DataSet().IndexName(), "ExeNameDesc");
    EXPECT_EQ(LastNames(data), (Strings{"a", "b"}));
    data.ToggleSort("ExeName");
    EXPECT_EQ(data.DataSet().IndexName(), "ExeName");
    EXPECT_EQ(LastNames(data), (Strings{"b", "a"}));
}

TEST_F(VNTRDataTest, OrderingIgnoresCaseInBothDirections) {
    TVNTRData data(path);
    for (const char* name : {"martin", "Adams", "Martin", "adams", "Zola"})
        AddContact(data, {{"LastName", name}});
    // Names equal but for case stay in the order they were added: "Adams" before "adams", "martin"
    // before "Martin". The descending list is the exact reverse, ties included.
    EXPECT_EQ(LastNames(data), (Strings{"Adams", "adams", "martin", "Martin", "Zola"}));
    data.ToggleSort("LastName");
    EXPECT_EQ(LastNames(data), (Strings{"Zola", "Martin", "martin", "adams", "Adams"}));
}

// Field sizes count characters, not UTF-8 bytes. Forty-nine x and two kanji make 51 characters, so
// a LastName of size 50 keeps the first kanji although that takes 52 bytes. In the second Zip the
// postal mark, seven digits, the space and one kanji make the ten that stay.
TEST_F(VNTRDataTest, ALongZipKeepsItsFirstTenCharacters) {
    TVNTRData data(path);
    AddContact(data, {{"Zip", std::string("0123456789") + std::string(50, 'x')}});
    EXPECT_EQ(data.DataSet().FieldByName("Zip").Text(), "0123456789");
    AddContact(data, {{"LastName", std::string(49, 'x') + "山田"}, {"Zip", "〒1000001 東京都"}});
    EXPECT_EQ(data.DataSet().FieldByName("LastName").Text(), std::string(49, 'x') + "山");
    EXPECT_EQ(data.DataSet().FieldByName("Zip").Text(), "〒1000001 東");
}

// Every Data.dat made before the programs spoke UTF-8 is in Windows-1252.
TEST_F(VNTRDataTest, AWindows1252FileLoadsConvertedAndIsKeptAsItWasBeforeTheFirstSave) {
    {
        // The old file is written through a bare DataSet, since TVNTRData would store it as UTF-8.
        // The schema table only lends its field definitions; it has no file and is not saved.
        DataSet old;
        old.SetCodePage(1252);
        TVNTRData schema(dir.File("schema.dat"));
        for (const std::string& name : schema.FieldNames())
            old.AddFieldDef(schema.DataSet().FieldByName(name).Def());
        old.CreateDataSet();
        old.Append();
        // In Windows-1252 the byte FC is ü and, below, C5 is Å. The loaded table must give these
        // back as UTF-8 text.
        old.FieldByName("LastName").SetText("M\xFCller");
        old.FieldByName("City").SetText("\xC5lesund");
        old.Post();
        old.SaveToFile(path);
    }
    const std::string oldBytes = ReadBytes(path);
    // Takes the first name for the kept copy, so the conversion has to move on to ".1252-2" and
    // leave this file as it is.
    std::ofstream(path + ".1252", std::ios::binary) << "kept by an earlier conversion";

    TVNTRData data(path);
    EXPECT_EQ(LastNames(data), Strings{"Müller"});
    EXPECT_EQ(data.DataSet().FieldByName("City").Text(), "Ålesund");
    // Converting on load does not count as a change, so this save neither rewrites the file nor
    // makes a copy.
    data.Save();
    EXPECT_FALSE(std::filesystem::exists(path + ".1252-2")) << "nothing changed, nothing saved";
    AddContact(data, {{"LastName", "山田"}});
    data.Save();
    EXPECT_EQ(ReadBytes(path + ".1252-2"), oldBytes);
    EXPECT_EQ(ReadBytes(path + ".1252"), "kept by an earlier conversion");
    // The code page is held little-endian at offset 10: E9 FD reads as 0xFDE9, the number of
    // UTF-8.
    EXPECT_EQ(ReadBytes(path).substr(10, 2), "\xE9\xFD"); // 65001
    AddContact(data, {{"LastName", "Ζωή"}});
    data.Save();
    EXPECT_FALSE(std::filesystem::exists(path + ".1252-3")) << "only the first save keeps a copy";

    TVNTRData back(path);
    EXPECT_EQ(LastNames(back), (Strings{"Müller", "Ζωή", "山田"}));
    // A table opened on the file once it is UTF-8 has nothing to convert, so its first save makes
    // no copy either.
    AddContact(back, {{"LastName", "Oakes"}});
    back.Save();
    EXPECT_FALSE(std::filesystem::exists(path + ".1252-3"));
}

TEST_F(VNTRDataTest, AFileLackingAFieldFailsAndIsKeptAside) {
    {
        // Builds a readable table file with every field but Zip, so the load fails on the schema
        // and not on the format.
        DataSet ds;
        TVNTRData full(dir.File("full.dat"));
        for (const std::string& name : full.FieldNames())
            if (name != "Zip") {
                const Field& f = full.DataSet().FieldByName(name);
                ds.AddFieldDef(f.Def());
            }
        ds.CreateDataSet();
        ds.SaveToFile(path);
    }
    const std::string bytes = ReadBytes(path);
    try {
        TVNTRData data(path);
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_THAT(e.Message(), StartsWith("Field 'Zip' not found"));
        EXPECT_THAT(e.Message(), HasSubstr("kept as '" + path + ".damaged'"));
    }
    // The refused file is moved, not copied: its name is free again and its bytes are unchanged
    // under the new one.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(path + ".damaged"), bytes);
}

TEST_F(VNTRDataTest, ADamagedFileIsRefusedAndKeptAsideUnderAFreeName) {
    // The first refusal takes ".damaged"; the second finds that name in use and goes on to
    // ".damaged2". The file is written anew in each pass because the refusal before it moved it
    // away.
    for (const char* aside : {".damaged", ".damaged2"}) {
        std::ofstream(path, std::ios::binary) << "not a table";
        try {
            TVNTRData data(path);
            FAIL() << "no error";
        } catch (const EDamagedFile& e) {
            EXPECT_THAT(e.Message(),
                        StartsWith("Cannot load '" + path + "': it is not a contact table file."));
            EXPECT_THAT(e.Message(), HasSubstr("kept as '" + path + aside + "'"));
        }
        EXPECT_EQ(ReadBytes(path + aside), "not a table");
    }
    TVNTRData fresh(path); // the program carries on with an empty table
    EXPECT_EQ(fresh.DataSet().RecordCount(), 0);
}

TEST_F(VNTRDataTest, AFailedSaveKeepsTheOldFileAndTheChangesUnsaved) {
    TVNTRData data(path);
    AddContact(data, {{"LastName", "Old"}});
    data.Save();
    const std::string old = ReadBytes(path);
    AddContact(data, {{"LastName", "New"}});
    // A directory stands where the new file would be written, and the entry inside it keeps a
    // plain delete from clearing it away.
    std::filesystem::create_directories(path + ".new/blocked"); // the new file cannot be created
    EXPECT_THROW(data.Save(), EDataFileError);
    EXPECT_TRUE(data.HasChanges());
    EXPECT_EQ(ReadBytes(path), old);
    std::filesystem::remove_all(path + ".new");
    // The same table can save once the obstacle is gone, which shows that the failed attempt lost
    // nothing from memory.
    data.Save();
    EXPECT_FALSE(data.HasChanges());
    TVNTRData back(path);
    EXPECT_EQ(LastNames(back), (Strings{"New", "Old"}));
}

TEST_F(VNTRDataTest, EachSaveKeepsTheFileItReplacesAsTheNewestOfFiveBackups) {
    TVNTRData data(path);
    // The first save has no file to replace, so seven saves replace six files and the oldest of
    // those, with one record, falls out of the five backups. Backup 1 then holds six records and
    // backup 5 holds two.
    for (int save = 1; save <= 7; ++save) {
        AddContact(data, {{"LastName", "Save" + std::to_string(save)}});
        data.Save();
    }
    EXPECT_EQ(LastNamesIn(path).size(), 7u);
    // Backup n holds the table as the n-th save before the last one left it.
    for (int n = 1; n <= 5; ++n) {
        TVNTRData backup(path + ".backup" + std::to_string(n));
        EXPECT_EQ(LastNames(backup).size(), static_cast<std::size_t>(7 - n)) << "backup " << n;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".backup6"));
    EXPECT_FALSE(std::filesystem::exists(path + ".backup"));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(VNTRDataTest, ABackupThatCannotBeMadeFailsTheSaveAndMovesNothing) {
    TVNTRData data(path);
    AddContact(data, {{"LastName", "One"}});
    data.Save();
    AddContact(data, {{"LastName", "Two"}});
    data.Save();
    // Two saves are needed before this point, so that both the file and ".backup1" exist and can
    // be shown to stay as they were.
    const std::string file = ReadBytes(path), backup = ReadBytes(path + ".backup1");
    AddContact(data, {{"LastName", "Three"}});
    std::filesystem::create_directories(path + ".backup/blocked"); // where the new backup is made
    try {
        data.Save();
        FAIL() << "saved without a backup";
    } catch (const EDataFileError& e) {
        EXPECT_THAT(e.Message(), StartsWith("Cannot save '" + path + "': the backup '" + path +
                                            ".backup1' cannot be written: "));
    }
    EXPECT_TRUE(data.HasChanges());
    EXPECT_EQ(ReadBytes(path), file);
    EXPECT_EQ(ReadBytes(path + ".backup1"), backup);
    // A ".backup2" would mean that the older backups had already been shifted before the new one
    // was known to be written.
    EXPECT_FALSE(std::filesystem::exists(path + ".backup2"));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(VNTRDataTest, ASaveOverAnotherCopysSaveAsksFirstAndKeepsTheOtherVersionAside) {
    // Both tables open while there is no file, so the file that the other one saves is news to
    // this one.
    TVNTRData mine(path), other(path);
    AddContact(other, {{"LastName", "Theirs"}});
    AddContact(mine, {{"LastName", "Mine"}});
    other.Save();
    const std::string theirs = ReadBytes(path);
    std::string aside;
    try {
        mine.Save();
        FAIL() << "another copy's save was overwritten";
    } catch (const EFileChanged& e) {
        // The wording depends on what the copy has seen: this table has neither loaded nor saved
        // the file, hence "started". The other table, further down, has saved it and gets "loaded
        // or saved it".
        EXPECT_EQ(e.Message(), "'" + path + "' was changed by another copy of the program since this copy started.");
        aside = e.AsideName();
    }
    EXPECT_EQ(aside, path + ".other-copy");
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_TRUE(mine.HasChanges());

    // The caller hands the proposed name back to go ahead. The other version moves there whole and
    // the table's own replaces it; the two are not merged, so only "Mine" is in the file.
    mine.SaveKeepingOther(aside);
    EXPECT_EQ(ReadBytes(aside), theirs);
    EXPECT_EQ(LastNamesIn(path), Strings{"Mine"});
    AddContact(mine, {{"LastName", "Mine again"}});
    mine.Save(); // its own version: no question

    AddContact(other, {{"LastName", "Theirs again"}});
    try {
        other.Save();
        FAIL() << "another copy's save was overwritten";
    } catch (const EFileChanged& e) {
        EXPECT_THAT(e.Message(), HasSubstr("since this copy loaded or saved it"));
        // ".other-copy" is in use since the first conflict, so a further name is proposed.
        EXPECT_EQ(e.AsideName(), path + ".other-copy2");
    }
    EXPECT_EQ(LastNamesIn(path), (Strings{"Mine", "Mine again"}));
}

// Another tool stored one meeting date as -0.0 and one as 0.0: sorted by that date, edited and deleted, the
// table still shows each contact once.
TEST_F(VNTRDataTest, ZeroDatesOfBothSignsSortEditAndDeleteAsOneValue) {
    {
        // Opened on the path before the file exists, to borrow the field definitions. It is not
        // saved, so the path stays free for WriteTable.
        TVNTRData schema(path);
        std::vector<dataset::FieldDef> fields;
        for (int f = 0; f < schema.DataSet().FieldCount(); ++f)
            fields.push_back(schema.DataSet().Fields(f).Def());
        // Owns the packed buffers that records points into; both must live until WriteTable has
        // run.
        std::vector<std::unique_ptr<char[]>> packed;
        std::vector<const char*> records;
        // -0.0 as a little-endian double: only the sign bit, in the last byte, is set. The length
        // is given because the zero bytes would otherwise end the string at once.
        const std::string negativeZero("\0\0\0\0\0\0\0\x80", 8);
        for (const auto& [name, date] : {std::pair{"Zero", std::string(8, '\0')}, std::pair{"Minus", negativeZero}}) {
            std::vector<std::string> values(fields.size());
            values[0] = name;
            values[8] = date;
            packed.push_back(PackRecord(values));
            records.push_back(packed.back().get());
        }
        WriteTable(path, 1252, fields, records);
    }
    TVNTRData data(path);
    DataSet& ds = data.DataSet();
    data.ToggleSort("MeetingDate");
    // The two dates compare equal although their bytes differ, so the records keep their file
    // order and the last one is "Minus". Posting an edit to it must put it back in the same place,
    // not add a second row.
    ds.Last();
    ds.Edit();
    ds.FieldByName("City").SetText("Paris");
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(LastNames(data), (Strings{"Zero", "Minus"}));
    // Deleting the last row leaves the cursor on the remaining one, which the second call removes.
    ds.Delete();
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 0);
}

} // namespace
