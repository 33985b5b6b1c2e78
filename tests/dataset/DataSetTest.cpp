/*
 * Exercises a data set in memory: its orders and filters, the cursor, editing, the change count,
 * observers, field rules and the record marks. The usual path is to move to a row, call Edit,
 * Insert or Append, write through the fields, and end with Post or Cancel; moving away ends the
 * record as well. Rows are numbered from 0 in the order and filter in force, so one record's
 * number changes with them, while its key does not. Column reads the texts of the first field down
 * that view without moving the cursor, so tests can look at it in the middle of an edit.
 */
#include "TestTable.h"
#include "dataset/Record.h"
#include "platform/DateTime.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace dataset;
using testing::ElementsAre;
using Strings = std::vector<std::string>;

namespace {

// Five last names in an order that is not sorted, two pairs of them differing just in case, so
// sorted and stored order, and exact and case-blind order, can be told apart.
class DataSetTest : public testing::Test {
protected:
    void SetUp() override {
        CreateTestTable(ds);
        for (const char* name : {"Cole", "adams", "Baker", "Adams", "baker"})
            AddRow(ds, {name});
        // The rows added above were posted and so counted. Merging sets the count to 0, from which
        // the tests count their own changes.
        ds.MergeChangeLog();
        ds.First();
    }
    DataSet ds;
};

// Switches one table through three indexes and back to none, and compares the whole column each
// time.
TEST_F(DataSetTest, StoredOrderWithoutIndexAndCaseInsensitiveIndexesBothWays) {
    EXPECT_EQ(Column(ds), (Strings{"Cole", "adams", "Baker", "Adams", "baker"}));
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.AddIndex("NameDesc", "LastName", {.descending = true, .caseInsensitive = true});
    ds.AddIndex("Exact", "LastName", {});
    ds.SetIndexName("Name");
    EXPECT_EQ(Column(ds), (Strings{"adams", "Adams", "Baker", "baker", "Cole"})); // ties keep their age
    ds.SetIndexName("NameDesc");
    // Descending is the exact reverse, ties included: "baker", stored last, now comes before
    // "Baker".
    EXPECT_EQ(Column(ds), (Strings{"Cole", "baker", "Baker", "Adams", "adams"}));
    ds.SetIndexName("Exact");
    // Without case folding the capitals come first, as their codes are lower than those of small
    // letters.
    EXPECT_EQ(Column(ds), (Strings{"Adams", "Baker", "Cole", "adams", "baker"}));
    // An empty name turns the index off and brings back the stored order.
    ds.SetIndexName("");
    EXPECT_EQ(Column(ds), (Strings{"Cole", "adams", "Baker", "Adams", "baker"}));
}

// In Windows-1252 é is E9 and É is C9. Folding makes the two names equal, so they keep their
// stored order, but accented letters still come after Z here, unlike in a UTF-8 table.
TEST(DataSetWestern, AccentedLettersFoldInCodePage1252) {
    DataSet ds;
    ds.SetCodePage(1252);
    CreateTestTable(ds);
    for (const char* name : {"\xE9mile", "Zed", "\xC9MILE", "adams"}) // émile, ÉMILE
        AddRow(ds, {name});
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.SetIndexName("Name");
    EXPECT_EQ(Column(ds), (Strings{"adams", "Zed", "\xE9mile", "\xC9MILE"}));
}

// A UTF-8 table orders as people read names: accents after their letter, case and apostrophes ignored,
// both ways and as records come and go.
TEST(DataSetCollated, NamesOrderAsPeopleReadThem) {
    DataSet ds;
    CreateTestTable(ds);
    for (const char* name : {"Zimmer", "O'Neil", "Émile", "Oakes", "emile", "Łukasz", "Lukas", "Ζωή"})
        AddRow(ds, {name});
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.AddIndex("NameDesc", "LastName", {.descending = true, .caseInsensitive = true});
    ds.SetIndexName("Name");
    // "emile" was stored after "Émile" yet comes first, so the accent decides here and not the
    // age. "O'Neil" follows "Oakes" because, with the apostrophe ignored, n is compared with a.
    EXPECT_EQ(Column(ds), (Strings{"emile", "Émile", "Lukas", "Łukasz", "Oakes", "O'Neil", "Zimmer", "Ζωή"}));
    // The new name goes to the front of the index, so First stands on "Ålesund" and Next on
    // "emile", the record to delete.
    AddRow(ds, {"Ålesund"});
    ds.First();
    ds.Next();
    ds.Delete(); // emile
    EXPECT_EQ(Column(ds), (Strings{"Ålesund", "Émile", "Lukas", "Łukasz", "Oakes", "O'Neil", "Zimmer", "Ζωή"}));
    ds.SetIndexName("NameDesc");
    EXPECT_EQ(Column(ds), (Strings{"Ζωή", "Zimmer", "O'Neil", "Oakes", "Łukasz", "Lukas", "Émile", "Ålesund"}));
}

// An index is found whatever the case of the name asked for, and IndexName gives it as it was
// defined. A failed switch must change neither the index nor the order.
TEST_F(DataSetTest, IndexSwitchKeepsTheCurrentRecordAndUnknownNameKeepsTheIndex) {
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.MoveTo(2); // Baker
    ds.SetIndexName("name");
    EXPECT_EQ(ds.IndexName(), "Name");
    EXPECT_EQ(ds.CurrentRow(), 2);
    EXPECT_EQ(ds.FieldByName("LastName").Text(), "Baker");
    try {
        ds.SetIndexName("Nope");
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_STREQ(e.what(), "Index 'Nope' not found");
    }
    EXPECT_EQ(ds.IndexName(), "Name");
    EXPECT_EQ(Column(ds).front(), "adams");
}

// Only the orders sorted last keep their keys; one sorted again after others is made anew, with the records
// as they are now: posted, changed and deleted since it was let go of.
TEST_F(DataSetTest, AnOrderLetGoOfAndSortedAgainHoldsTheChangesMadeMeanwhile) {
    // One index for each field, named after it. The rows have just last names, so the other four
    // orders are all ties and keep the stored order.
    for (const char* field : {"LastName", "FirstName", "City", "Zip", "MeetingDate"})
        ds.AddIndex(field, field, {.caseInsensitive = true});
    ds.SetIndexName("LastName");
    EXPECT_EQ(Column(ds), (Strings{"adams", "Adams", "Baker", "baker", "Cole"}));
    // Four more orders are sorted in turn, so that the one by last name is let go of before the
    // records change.
    for (const char* field : {"FirstName", "City", "Zip", "MeetingDate"})
        ds.SetIndexName(field);
    AddRow(ds, {"Abbot"});
    ds.First();
    ds.Edit();
    ds.FieldByName("LastName").SetText("Zola"); // the first row by date: Cole, the first one stored
    ds.Post();
    ds.SetIndexName("City");
    ds.Last();
    ds.Delete(); // the last by city, all equal: the last one stored, Abbot
    ds.SetIndexName("LastName");
    EXPECT_EQ(Column(ds), (Strings{"adams", "Adams", "Baker", "baker", "Zola"}));
    // Five rows, one added and one deleted, also in an order that was sorted before the changes.
    ds.SetIndexName("FirstName");
    EXPECT_EQ(Column(ds).size(), 5u);
}

// Index names must differ in more than case: "NAME" is refused although its field exists. An index
// also needs an open table.
TEST_F(DataSetTest, AddIndexRefusesDuplicatesUnknownFieldsAndClosedTables) {
    ds.AddIndex("Name", "LastName", {});
    EXPECT_THROW(ds.AddIndex("NAME", "City", {}), EDataSetError);
    try {
        ds.AddIndex("X", "Foo", {});
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_STREQ(e.what(), "Field 'Foo' not found");
    }
    ds.Close();
    EXPECT_THROW(ds.AddIndex("Other", "LastName", {}), EDataSetError);
}

// Bof and Eof are not simply the first and last row. Last and a Next that finds no further row set
// Eof, but MoveTo(99) stops on the same row 4 and leaves Eof false. Row numbers out of range are
// brought to the nearest row.
TEST_F(DataSetTest, NavigationAndBofEof) {
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.CurrentRow(), 0);
    ds.Next();
    EXPECT_FALSE(ds.Bof());
    EXPECT_EQ(ds.CurrentRow(), 1);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.CurrentRow(), 4);
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.CurrentRow(), 4);
    ds.MoveTo(99);
    EXPECT_EQ(ds.CurrentRow(), 4);
    EXPECT_FALSE(ds.Eof());
    ds.MoveTo(-3);
    EXPECT_EQ(ds.CurrentRow(), 0);
}

// With no rows the current row is -1 and both Bof and Eof hold. Moving does nothing, fields read
// as null, and Delete throws.
TEST(DataSetEmpty, EmptyTableIsBofAndEofAndEditInserts) {
    DataSet ds;
    CreateTestTable(ds);
    EXPECT_EQ(ds.CurrentRow(), -1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    ds.Next();
    EXPECT_EQ(ds.CurrentRow(), -1);
    EXPECT_TRUE(ds.FieldByName("LastName").IsNull());
    EXPECT_THROW(ds.Delete(), EDataSetError);
    // There is nothing to edit, so Edit begins an insertion. RowCount includes the row being
    // inserted; RecordCount leaves it out until it is posted.
    ds.Edit();
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    EXPECT_EQ(ds.RowCount(), 1);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.InsertRow(), 0);
}

// An insertion at row 2 pushes "Baker" down to row 3. The view shows the text written so far even
// before Post.
TEST_F(DataSetTest, InsertShowsTheNewRowBeforeTheCurrentOneAndPostKeepsThatPlaceWithoutIndex) {
    ds.MoveTo(2);
    ds.Insert();
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    EXPECT_EQ(ds.InsertRow(), 2);
    EXPECT_EQ(ds.CurrentRow(), 2);
    EXPECT_EQ(ds.RowCount(), 6);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.FieldByName("LastName").SetText("New");
    EXPECT_EQ(Column(ds), (Strings{"Cole", "adams", "New", "Baker", "Adams", "baker"}));
    ds.Post();
    EXPECT_EQ(Column(ds), (Strings{"Cole", "adams", "New", "Baker", "Adams", "baker"}));
    EXPECT_EQ(ds.CurrentRow(), 2);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

// Follows the cursor through three posts that each put the record where the index wants it, not
// where it was typed.
TEST_F(DataSetTest, PostedRecordTakesItsPlaceInTheIndexAndStaysCurrent) {
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.SetIndexName("Name");
    ds.First();
    // The new row shows at 0, before the current one. Once posted, "Bz" belongs after "baker", so
    // the record and the cursor go to row 4.
    ds.Insert();
    ds.FieldByName("LastName").SetText("Bz");
    ds.Post();
    EXPECT_EQ(Column(ds), (Strings{"adams", "Adams", "Baker", "baker", "Bz", "Cole"}));
    EXPECT_EQ(ds.CurrentRow(), 4);
    // Still on "Bz": renamed to "Aa", the record moves from row 4 to row 0.
    ds.Edit();
    ds.FieldByName("LastName").SetText("Aa");
    ds.Post();
    EXPECT_EQ(Column(ds), (Strings{"Aa", "adams", "Adams", "Baker", "baker", "Cole"}));
    EXPECT_EQ(ds.CurrentRow(), 0);
    ds.Append();
    ds.FieldByName("LastName").SetText("Zz");
    // Append shows the new row after the six records 0 to 5. "Zz" sorts last, so it stays there
    // when posted.
    EXPECT_EQ(ds.InsertRow(), 6);
    ds.Post();
    EXPECT_EQ(ds.CurrentRow(), 6);
    EXPECT_EQ(ds.ChangeCount(), 3);
}

// Cancel brings back the old text of an edited record and takes an inserted row away again, with
// the cursor back on the record it stood on. Neither counts as a change.
TEST_F(DataSetTest, CancelRestoresEditsAndDropsInserts) {
    ds.MoveTo(1);
    ds.Edit();
    ds.FieldByName("LastName").SetText("Changed");
    EXPECT_EQ(ds.RowText(1, 0), "Changed");
    ds.Cancel();
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("LastName").Text(), "adams");
    ds.Insert();
    ds.FieldByName("LastName").SetText("Gone");
    ds.Cancel();
    EXPECT_EQ(ds.RowCount(), 5);
    EXPECT_EQ(ds.CurrentRow(), 1);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// After a deletion the next record moves up under the same row number. If the last row goes, the
// cursor steps back to the new last one, here from 3 to 2.
TEST_F(DataSetTest, DeleteKeepsTheRowNumberAndCountsAChange) {
    ds.MoveTo(1);
    ds.Delete();
    EXPECT_EQ(Column(ds), (Strings{"Cole", "Baker", "Adams", "baker"}));
    EXPECT_EQ(ds.CurrentRow(), 1);
    ds.Last();
    ds.Delete();
    EXPECT_EQ(ds.CurrentRow(), 2);
    EXPECT_EQ(ds.ChangeCount(), 2);
    ds.Insert();
    ds.Delete(); // cancels the insertion
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.ChangeCount(), 2);
}

// The filter compares with case, so both spellings are named.
TEST_F(DataSetTest, DeleteInAnIndexedFilteredView) {
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.SetIndexName("Name");
    ds.SetFilter("LastName = 'Baker' OR LastName = 'baker'");
    // Setting the filter's text does nothing until it is switched on. That hides "Cole", the
    // current record, and the cursor goes to the first row shown, "Baker", which Delete then
    // removes.
    ds.SetFiltered(true);
    ds.Delete();
    EXPECT_EQ(Column(ds), (Strings{"baker"}));
    ds.SetFiltered(false);
    EXPECT_EQ(Column(ds), (Strings{"adams", "Adams", "baker", "Cole"}));
}

// Posts add one to the count, cancelled edits nothing, and merging or closing sets it to 0.
TEST_F(DataSetTest, ChangeLogCountsPostedChangesOnly) {
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.Edit();
    ds.FieldByName("City").SetText("Paris");
    EXPECT_EQ(ds.ChangeCount(), 0) << "a record being edited is not counted";
    ds.Post();
    ds.Edit();
    ds.Post(); // an explicit post counts even without a change
    EXPECT_EQ(ds.ChangeCount(), 2);
    ds.Edit();
    ds.Cancel();
    EXPECT_EQ(ds.ChangeCount(), 2);
    ds.Edit();
    ds.FieldByName("City").SetText("Rome");
    ds.MergeChangeLog(); // ends the record first
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("City").Text(), "Rome");
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.Close();
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// Leaving a record asks the observers to write what they still hold, then posts if something
// changed and cancels if not.
TEST_F(DataSetTest, EndingPostsWhatTheEditorsWroteOrCancels) {
    Recorder editors(ds);
    ds.MoveTo(0);
    ds.Edit();
    // Stands for an input control that passes its text to the field when asked.
    editors.onUpdate = [&] { ds.FieldByName("City").SetText("Oslo"); };
    ds.Next(); // ends the record: the editor writes, so it posts
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.RowText(0, 2), "Oslo");
    EXPECT_EQ(ds.CurrentRow(), 1);

    editors.onUpdate = [&] { ds.FieldByName("City").SetText("Oslo"); }; // the same text: no change
    ds.MoveTo(0);
    ds.Edit();
    ds.Last();
    EXPECT_EQ(ds.ChangeCount(), 1);

    editors.onUpdate = nullptr;
    ds.Insert();
    // The insertion had no text written to it, so leaving it removes the row. The count stays at
    // the 1 from the first edit.
    ds.First(); // nothing written: the insertion is cancelled
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

// The error raised for the date comes out of Next itself. The move is given up, the record stays
// open for correction, and the text already written to City is not posted.
TEST_F(DataSetTest, RefusedTextWhileEndingLeavesTheRecordBeingEdited) {
    Recorder editors(ds);
    editors.onUpdate = [&] { ds.FieldByName("MeetingDate").SetText("31/31/2024"); };
    ds.MoveTo(0);
    ds.Edit();
    ds.FieldByName("City").SetText("Lima");
    EXPECT_THROW(ds.Next(), EDataSetError);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.CurrentRow(), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// The log gets a letter for each notice, in the order heard, and is cleared between steps so that
// each string shows one step. A cancelled insertion gives "D" twice, as a row comes and goes; a
// cancelled edit gives "R" and no "D".
TEST_F(DataSetTest, ObserversHearMovesEditsAndPosts) {
    Recorder r(ds);
    ds.MoveTo(3);
    EXPECT_EQ(r.log, "M");
    r.log.clear();
    ds.Edit();
    ds.FieldByName("City").SetText("Kiev");
    ds.Post();
    EXPECT_EQ(r.log, "SFUDS");
    r.log.clear();
    ds.Insert();
    ds.Cancel();
    EXPECT_EQ(r.log, "DSDS");
    r.log.clear();
    ds.Edit();
    ds.Cancel();
    EXPECT_EQ(r.log, "SRS");
}

// The data set goes through its observers while one of them takes itself off the list. That must
// neither break the round nor cost the others a notice: the second Next reaches just the one that
// stayed.
TEST_F(DataSetTest, AnObserverMayRemoveItselfWhileNotified) {
    struct Leaver : DataSetObserver {
        DataSet* ds;
        int heard = 0;
        void RecordMoved() override {
            ++heard;
            ds->RemoveObserver(*this);
        }
    } leaver;
    leaver.ds = &ds;
    Recorder other(ds);
    ds.AddObserver(leaver);
    ds.Next();
    ds.Next();
    EXPECT_EQ(leaver.heard, 1);
    EXPECT_EQ(other.log, "MM");
}

// The inner block ends the data set's life before the observer's, so the notice comes to an object
// that still exists.
TEST_F(DataSetTest, ObserversHearTheDataSetGo) {
    struct Watcher : DataSetObserver {
        bool gone = false;
        void DataSetDestroyed() override { gone = true; }
    } watcher;
    {
        DataSet other;
        other.AddObserver(watcher);
    }
    EXPECT_TRUE(watcher.gone);
}

// Too long a text is cut without an error: 60 digits become 10 for Zip. At a zero byte the text
// ends, so "ab\0cd" is stored as "ab".
TEST_F(DataSetTest, StringsAreCutToTheirSizeAndAtAZeroByte) {
    ds.Edit();
    ds.FieldByName("Zip").SetText(std::string(60, '7'));
    EXPECT_EQ(ds.FieldByName("Zip").Text(), std::string(10, '7'));
    ds.FieldByName("City").SetText(std::string("ab\0cd", 5));
    EXPECT_EQ(ds.FieldByName("City").Text(), "ab");
    ds.Post();
    EXPECT_EQ(ds.RowText(0, 3), std::string(10, '7'));
}

// A field's size counts characters of any script; a cut never splits one, and a text that is not UTF-8
// cannot reach the table (the file would refuse it).
TEST_F(DataSetTest, SizesCountCharactersAndACutNeverSplitsOne) {
    // Zip holds 10 characters and LastName 20, so the é in place 21 is dropped whole, both bytes
    // of it. Each byte that is not UTF-8 becomes one U+FFFD, hence two for the two bytes of a cut
    // character. One literal is split because "b" would otherwise be read as part of the hex
    // escape.
    const struct {
        const char* field;
        std::string text, stored;
    } cases[] = {
        {"Zip", "山田太郎山田太郎山田太郎", "山田太郎山田太郎山田"},
        {"Zip", "Ζωή Παπαδοπούλου", "Ζωή Παπαδο"},
        {"Zip", "\xF0\x9F\x98\x80" + std::string(12, 'x'), "\xF0\x9F\x98\x80" + std::string(9, 'x')},
        {"LastName", std::string(20, 'a') + "é", std::string(20, 'a')},
        {"LastName",
         "Wr\xF3"
         "blewski",
         "Wr\uFFFDblewski"},                  // a Windows-1252 byte
        {"City", "\xE5\xB1", "\uFFFD\uFFFD"}, // a cut character
    };
    for (const auto& c : cases) {
        ds.Edit();
        ds.FieldByName(c.field).SetText(c.text);
        EXPECT_EQ(ds.FieldByName(c.field).Text(), c.stored) << c.text;
        // Gives the change up, so the next case starts from the same stored record.
        ds.Cancel();
    }
}

// Writing needs Edit or Insert first, and a text that cannot be read as a date leaves the earlier
// value in place. Blanks alone make the field null.
TEST_F(DataSetTest, DateFieldParsesItsTextAndRefusesOthers) {
    Field& date = ds.FieldByName("MeetingDate");
    EXPECT_THROW(date.SetText("1/1/2024"), EDataSetError) << "browse state";
    ds.Edit();
    // The text is made by the platform's own function, so the test does not fix a date format.
    const std::string text = platform::DateTimeToText(platform::EncodeDateTime(2024, 3, 5, 14, 30, 0));
    date.SetText(text);
    EXPECT_EQ(date.Text(), text);
    EXPECT_DOUBLE_EQ(date.AsDateTime(), platform::EncodeDateTime(2024, 3, 5, 14, 30, 0));
    try {
        date.SetText("not a date");
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_STREQ(e.what(), "'not a date' is not a valid date and time");
    }
    EXPECT_EQ(date.Text(), text);
    date.SetText("  ");
    EXPECT_TRUE(date.IsNull());
    EXPECT_EQ(date.Text(), "");
    // A number beyond the range of dates is refused on writing, as it is on loading a file.
    EXPECT_THROW(date.SetDateTime(1e9), EDataSetError);
    EXPECT_THROW(ds.FieldByName("City").AsDateTime(), EDataSetError);
}

// A failed Post keeps the record in its insertion, so the missing value can still be given.
TEST(DataSetRequired, PostRefusesAMissingRequiredValue) {
    DataSet ds;
    ds.AddFieldDef({"Name", FieldType::String, 5, true});
    ds.CreateDataSet();
    ds.Append();
    try {
        ds.Post();
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_STREQ(e.what(), "Field 'Name' must have a value");
    }
    EXPECT_EQ(ds.State(), DataSetState::Insert);
}

// Covers no fields at all, an empty name, sizes just below and above 1 to 65535, two names that
// differ in case alone, and a control character in a name.
TEST(DataSetDefinitions, BadDefinitionsAreRefused) {
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {{"", FieldType::String, 5, false}},
        {{"A", FieldType::String, 0, false}},
        {{"A", FieldType::String, 65536, false}},
        {{"A", FieldType::String, 5, false}, {"a", FieldType::DateTime, 0, false}},
        {{"Tab\there", FieldType::String, 5, false}},
    };
    for (const auto& defs : bad) {
        DataSet ds;
        // AddFieldDef takes each definition as it is; the check comes in CreateDataSet, which must
        // then leave the table closed.
        for (const FieldDef& d : defs)
            ds.AddFieldDef(d);
        EXPECT_THROW(ds.CreateDataSet(), EDataSetError);
        EXPECT_FALSE(ds.Active());
    }
}

TEST_F(DataSetTest, FieldLookupIgnoresCaseAndNamesTheMissingField) {
    // Addresses are compared: both calls must give the same field object, not a copy.
    EXPECT_EQ(&ds.FieldByName("lastname"), &ds.Fields(0));
    // FindField answers an unknown name with a null pointer, FieldByName with an error.
    EXPECT_EQ(ds.FindField("Nope"), nullptr);
    try {
        ds.FieldByName("Nope");
        FAIL() << "no error";
    } catch (const EDataSetError& e) {
        EXPECT_STREQ(e.what(), "Field 'Nope' not found");
    }
    EXPECT_EQ(ds.Fields(0).DisplayWidth(), 20);
    // The date field's width does not come from its size, which is 0 for a date-time.
    EXPECT_EQ(ds.Fields(4).DisplayWidth(), 18);
    // Rows and columns both run from 0 to 4 here, so 5 is the first number out of range for each.
    EXPECT_THROW(ds.RowText(5, 0), EDataSetError);
    EXPECT_THROW(ds.RowText(0, 5), EDataSetError);
}

} // namespace

// Takes the keys of four records, marks the table, then edits, deletes, adds and cancels. The
// changes reported must name the records touched since the mark, each with its state at the mark,
// whatever index or filter was used in between.
TEST(DataSetMarks, KeysFollowRecordsAndTheMarkKeepsEachChangedRecordAsItWas) {
    const std::string path = testing::TempDir() + "marks.dat";
    {
        DataSet saved;
        CreateTestTable(saved);
        for (const char* name : {"Cole", "Adams", "Baker"})
            AddRow(saved, {name, "F"});
        saved.SaveToFile(path);
    }
    DataSet ds;
    ds.LoadFromFile(path); // records in the file's bytes
    AddRow(ds, {"Dunn"});  // one posted before the mark, owned
    const DataSet::RecordKey cole = ds.KeyOfRow(0), adams = ds.KeyOfRow(1), baker = ds.KeyOfRow(2),
                             dunn = ds.KeyOfRow(3);
    EXPECT_TRUE(ds.ChangesSinceMark().empty());
    ds.MarkRecords();
    EXPECT_TRUE(ds.RecordsMarked());

    // Finds the row by key each time, since row numbers shift with deletions and indexes.
    const auto edit = [&](DataSet::RecordKey key, const std::string& city) {
        ds.MoveTo(ds.RowOfKey(key));
        ds.Edit();
        ds.FieldByName("City").SetText(city);
        ds.Post();
    };
    edit(adams, "Oslo");
    edit(adams, "Rome"); // the second change keeps the first's record of the mark
    edit(dunn, "Kiel");
    ds.MoveTo(ds.RowOfKey(baker));
    ds.Delete();
    AddRow(ds, {"Ely"});
    // "Ely" was not there at the mark. The edit that follows must not give it an earlier state.
    const DataSet::RecordKey ely = ds.KeyOfRow(ds.CurrentRow());
    edit(ely, "Bonn");
    ds.MoveTo(ds.RowOfKey(cole));
    ds.Edit();
    ds.FieldByName("City").SetText("Nice");
    ds.Cancel(); // never posted: no change

    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.SetIndexName("Name");
    EXPECT_EQ(Column(ds), (Strings{"Adams", "Cole", "Dunn", "Ely"}));
    EXPECT_EQ(ds.RowOfKey(adams), 0);
    EXPECT_EQ(ds.RowOfKey(ely), 3);
    EXPECT_EQ(ds.RowOfKey(baker), -1) << "deleted";
    EXPECT_EQ(ds.RowOfKey(999), -1);
    ds.SetFilter("LastName = 'Cole'");
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RowOfKey(cole), 0);
    // -1 is the answer for a hidden record as for a deleted one, so RowOfKey alone cannot tell
    // which of the two it is.
    EXPECT_EQ(ds.RowOfKey(dunn), -1) << "hidden";
    // The filter must be off before the loop below, or the hidden records would be written as
    // "(gone)".
    ds.SetFiltered(false);

    std::vector<std::string> seen;
    for (const DataSet::MarkedChange& c : ds.ChangesSinceMark()) {
        std::string line = ds.RowOfKey(c.key) >= 0 ? ds.RowText(ds.RowOfKey(c.key), 0) : "(gone)";
        line += c.live ? " live" : " deleted";
        // Without an earlier state the record was added after the mark. Otherwise it is a packed
        // record, unpacked here to its last name and city.
        if (c.before) {
            const std::vector<std::string> was = UnpackRecord(c.before, ds.FieldCount());
            line += " was " + was[0] + "/" + was[2];
        }
        seen.push_back(line);
    }
    // The changes come in stored order, not in the order made: Dunn was edited before Baker was
    // deleted. The cities after the slash are empty, as they were at the mark, and Cole is absent.
    EXPECT_EQ(seen, (Strings{"Adams live was Adams/", "(gone) deleted was Baker/", "Dunn live was Dunn/",
                             "Ely live"}));

    ds.MarkRecords(); // starts again
    EXPECT_TRUE(ds.ChangesSinceMark().empty());
    std::vector<std::unique_ptr<char[]>> fox;
    // The packed record needs a value for each of the five fields, and the vector gives its
    // ownership to the data set.
    fox.push_back(PackRecord(Strings{"Fox", "", "", "", ""}));
    ds.AppendRecords(std::move(fox));
    ASSERT_EQ(ds.ChangesSinceMark().size(), 1u);
    EXPECT_EQ(ds.ChangesSinceMark()[0].before, nullptr);
    // Loading replaces the records, so the mark and its changes end with them.
    ds.LoadFromFile(path);
    EXPECT_FALSE(ds.RecordsMarked());
    EXPECT_TRUE(ds.ChangesSinceMark().empty());
}
