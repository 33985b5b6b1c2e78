#pragma once
#include "dataset/DataSetError.h"
#include "dataset/DataSetObserver.h"
#include "dataset/Field.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct IndexOptions {
    bool descending = false;
    bool caseInsensitive = false;
};

// An in-memory table of records with a cursor, edit states, named indexes, a filter and a change log, loaded
// from and saved to one file as a whole (docs/data-file.md). Not thread-safe; one UI thread uses it.
//
// Rows and the cursor
// - Rows are the visible records in the current order: the order of the current index (ties by age), or
//   without an index the order the records were stored in, limited to the records that pass the filter while
//   filtering is on and the quick search while there is one. Rows are numbered 0..RowCount()-1; reading a row never moves the cursor.
// - A record being inserted is shown as one extra row at InsertRow(): where the current record was (Insert),
//   or after the last row (Append). RowCount() includes it, RecordCount() does not.
// - CurrentRow() is the row of the current record, -1 when there is none. Bof() is true after First, after a
//   Prior that could not move and on an empty view; Eof() after Last, after a Next that could not move and on
//   an empty view; any other move clears both.
// - After a post the current record is the posted one, at its place in the current order. If the filter hides
//   it, the cursor takes the row the record would have had, or the last row.
// - After a delete the cursor stays on the same row number (the next record), or the last row.
//
// Ending a record
// - Every move (First, Prior, Next, Last, MoveTo, the Find operations), Insert, Append, an index switch or
//   addition, a filter change, SaveToFile and MergeChangeLog first end a record being edited or inserted:
//   observers get UpdateRecord, so the bound editors write their texts into the fields; then the record is
//   posted if a field write changed one of its values since Edit or Insert, else it is cancelled. An error
//   while ending (a refused text, a missing required value) leaves the record being edited and the operation
//   undone.
// - Post also asks the editors first and posts even when nothing changed. Close and destruction drop the
//   record.
//
// Change log
// - ChangeCount() is the number of posted changes not yet merged: each posted insertion, each posted
//   modification and each deletion adds one. A record still being edited or inserted is not counted, a
//   cancelled one never.
// - MergeChangeLog() ends a record, then makes every pending change part of the base data: the count drops to
//   0.
// - Creating, loading and closing start with an empty log. SaveToFile neither needs nor performs a merge, so
//   a caller that merges only after a save succeeded keeps a failed save's changes counted.
class DataSet {
public:
    DataSet();
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // --- Definition and opening

    // Definitions are taken in the order added; they are used by CreateDataSet only.
    void AddFieldDef(const FieldDef& def);
    void ClearFieldDefs();
    // Opens an empty table of the field definitions. A bad definition (empty or duplicate name, a string size
    // outside 1..65535) raises.
    void CreateDataSet();
    // Reads the whole file and opens the table with the fields and records stored in it, in the stored order,
    // with no index, no filter and an empty change log. A file that cannot be read or is no sound table file
    // raises EDataFileError naming the file and the fault; the table is then closed.
    void LoadFromFile(const std::string& path);
    // Ends a record, then writes the whole table beside `path` and replaces `path` with it in one step, so a
    // failure at any point leaves the old file whole; the file replaced becomes "<path>.backup1" of the
    // `backups` kept, the newest first. Raises EDataFileError; the table is unchanged by a failure.
    void SaveToFile(const std::string& path, int backups = 0);
    // Drops a record being edited, every record, field, index and the filter text; definitions stay.
    void Close();
    bool Active() const;

    // Windows code page of the texts, kept in the file: UTF-8 (65001) unless set otherwise before the table
    // is opened. A loaded table is always UTF-8: a file written in Windows-1252 is converted as it loads. The
    // code page decides how a string field counts characters (UTF-8: code points) and which letters
    // case-insensitive indexes fold (1252: its own letters; any other: ASCII only).
    int CodePage() const;
    void SetCodePage(int codePage);
    // The code page of the texts in the file the table was last loaded from or saved to (CodePage() for a
    // table that was created): 1252 after loading a file of that code page, until the table is saved.
    int FileCodePage() const;

    // --- Fields (open table)

    int FieldCount() const;
    Field& Fields(int index);
    const Field& Fields(int index) const;
    // Names compare without regard to ASCII case. FieldByName raises "Field 'Foo' not found".
    Field* FindField(std::string_view name);
    Field& FieldByName(std::string_view name);
    std::vector<std::string> FieldNames() const;

    // --- Rows and the cursor

    // Visible posted records (the filter respected); the row of a record being inserted is not counted.
    int RecordCount() const;
    // Rows to show: RecordCount(), plus one while inserting.
    int RowCount() const;
    int CurrentRow() const;
    // The row of the record being inserted, -1 in any other state.
    int InsertRow() const;
    // Text of a field of any row (Field::Text's form), without moving the cursor; the edit buffer for the row
    // being edited or inserted. Raises for a row or field out of range.
    std::string RowText(int row, int field) const;
    // The stored values of every field of a row at once, without copying them: a string field's bytes, a
    // date-time's 8 bytes (DecodeDate; empty when null); the edit buffer for the row being edited or inserted.
    // What a whole row is read by, as RowText walks the record up to its field. The views last until the table
    // next changes. Raises for a row out of range.
    void RowValues(int row, std::vector<std::string_view>& values) const;
    bool IsEmpty() const { return RecordCount() == 0; }

    // The first row from `from` on, going round to row 0 after the last, whose value in the field the rows
    // are ordered by (the first field in the stored order) begins with `prefix`, case and accents ignored
    // (SearchFoldTableFor); -1 when there is none. What the user types in a grid finds. A string field in
    // index order is searched in its index, so its cost hardly grows with the rows; other fields go through
    // their text forms row by row. A row being inserted is not searched.
    int FindPrefix(std::string_view prefix, int from) const;

    void First();
    void Last();
    void Next();
    void Prior();
    // Makes `row` the current row (clamped to the rows there are).
    void MoveTo(int row);
    bool Bof() const;
    bool Eof() const;

    // --- States and editing

    DataSetState State() const;
    // True while editing or inserting once a field write changed a value.
    bool Modified() const;
    // Ends a record, then starts a new empty record before the current one / after the last one.
    void Insert();
    void Append();
    // Starts editing the current record; on an empty view it inserts instead. No-op while editing or
    // inserting.
    void Edit();
    // Asks the editors for their texts, checks required fields, then stores the record and counts the change.
    void Post();
    // Drops the edit buffer: an inserted record vanishes, an edited one gets its values back.
    void Cancel();
    // Deletes the current record and counts the change; while inserting it cancels instead. Raises on an
    // empty view.
    void Delete();
    // "Ends" a record being edited or inserted, as described above; no-op in browse state.
    void EndRecord();
    // Adds records after the last one as Append, a write of every value and Post would add them one by one,
    // in one step. `records` are packed as the table keeps them (dataset/Record.h: PackRecord), a value for
    // every field: a string's text, stored as SetText stores it, and a date-time's EncodeDate bytes or nothing
    // for null; the table takes them over. The records get their ids in the order given, every index and the
    // rows shown take them, and each counts as one change; observers hear of it once. A record being edited is
    // ended first; the current record is the last one added. A date-time out of range or a required value
    // missing raises before anything is added.
    void AppendRecords(std::vector<std::unique_ptr<char[]>> records);

    // --- Indexes (open table)

    // A single-field index. Ends a record first. Raises for a closed table, a duplicate name or an unknown
    // field. An index is sorted when it is first used and kept in order from then on.
    void AddIndex(const std::string& name, std::string_view fieldName, IndexOptions options);
    std::vector<std::string> IndexNames() const;
    // Empty for the stored order.
    const std::string& IndexName() const;
    // Ends a record, then orders the rows by the index at once, the current record staying current. An
    // unknown name raises "Index 'Foo' not found" and keeps the current index. Names compare without regard
    // to ASCII case.
    void SetIndexName(const std::string& name);

    // --- Filter

    // Parses the text at once; a rejected text raises EFilterError and keeps the previous text. When
    // filtering is on, the new text takes effect at once. Empty lets every record through. Grammar:
    // comparisons Field = 'literal' (blanks around '=' optional, '' stands for a quote inside a literal, a
    // literal of two or more characters ending in '*' matches values starting with what precedes it), joined
    // by AND and OR, grouped by parentheses; values compare case-sensitively, a date-time by its text form.
    void SetFilter(const std::string& text);
    const std::string& Filter() const;
    // Ends a record, shows only the records that pass (or all of them again), then moves to the first row.
    void SetFiltered(bool on);
    bool Filtered() const;
    // Make the first / last / next after the current / prior before the current row whose record passes the
    // filter text the current row, also while filtering is off. False, with the cursor unmoved, when none
    // does.
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();

    // --- Quick search

    // Ends a record, then shows only the records where every word of `text` (words apart by blanks) occurs
    // in one of the text fields, case, accents and compatibility forms ignored, together with the filter
    // while it is on; then moves to the first row. An empty or blank text shows every record again. A text
    // that only adds to the last one looks at the rows already shown.
    // `stop`, when given, is asked now and then while records are looked at; once it says true the search
    // gives up, nothing changed, and returns false. Out of memory it raises EOutOfMemory with the quick search
    // cleared, every row shown (or those the filter leaves) and its folded texts given back.
    using StopCheck = std::function<bool()>;
    bool SetQuickSearch(const std::string& text, const StopCheck& stop = {});
    const std::string& QuickSearchText() const;
    // Looks at up to `count` more records for the quick search ahead of time (whether their texts are all
    // ASCII, which are then read in place; the others' texts are folded and kept), so that a first search
    // need not; a caller spreads the work over idle moments. False once every record is done.
    bool PrepareQuickSearch(std::size_t count);

    // --- Records by key, and the records changed since a mark

    // A record's key stays its own, whatever its row, until the table is loaded, created or closed.
    using RecordKey = std::uint32_t;
    // Raises for a row out of range; the row being inserted has no key yet.
    RecordKey KeyOfRow(int row) const;
    // The row of the record among the rows shown; -1 when it was deleted or the rows hide it.
    int RowOfKey(RecordKey key) const;
    // From now on notes each record posted, deleted or added; a new mark starts again. Loading, creating and
    // closing drop the mark.
    void MarkRecords();
    bool RecordsMarked() const;
    struct MarkedChange {
        RecordKey key;
        const char* before; // the record as it was at the mark (dataset/Record.h), null for one added since;
                            // it lasts until the next mark
        bool live;          // not deleted since
    };
    // Each record changed since the mark, once, by key; none without a mark.
    std::vector<MarkedChange> ChangesSinceMark() const;

    // --- Change log

    int ChangeCount() const;
    void MergeChangeLog();

    // --- Observers (not owned; remove before destroying the observer)

    void AddObserver(DataSetObserver& observer);
    void RemoveObserver(DataSetObserver& observer);

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dataset
