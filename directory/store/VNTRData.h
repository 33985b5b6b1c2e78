#pragma once
#include "dataset/DataSet.h"
#include "platform/WholeFile.h"
#include <optional>
#include <string>
#include <vector>

// Raised by a save that finds the file on disk no longer the one this table loaded or last saved: another copy
// of the program, here or on another PC, saved it in between. Nothing was written.
class EFileChanged : public dataset::EDataFileError {
public:
    EFileChanged(std::string message, std::string asideName)
        : EDataFileError(std::move(message)), asideName_(std::move(asideName)) {}
    // A free name beside the file under which SaveKeepingOther would keep the other version.
    const std::string& AsideName() const noexcept { return asideName_; }

private:
    std::string asideName_;
};

// The contact table: nineteen fields over one DataSet, kept in one file.
class TVNTRData {
public:
    // Loads the file when it exists, else creates the empty table (writing nothing); then display widths of
    // 20 and the 38 indexes, "LastName" current. A file that cannot be loaded or lacks a field raises; a file
    // that exists but cannot be used is first renamed aside so that no later save overwrites it, and the
    // message ends by telling its new name.
    explicit TVNTRData(const std::string& fileName);
    virtual ~TVNTRData();
    TVNTRData(const TVNTRData&) = delete;
    TVNTRData& operator=(const TVNTRData&) = delete;

    dataset::DataSet& DataSet() { return dataSet_; }
    const std::string& FileName() const { return fileName_; }
    // The nineteen names in schema order.
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }

    // True when posted changes are not saved yet; a record still being edited does not count.
    bool HasChanges() const;
    // Without changes does nothing. Otherwise ends a record, writes the file and then merges the change log,
    // so a failed write raises and leaves the changes counted. The file replaced is kept as the newest of
    // kBackups backups beside it. Raises EFileChanged, writing nothing, when another copy changed the file. The first save of a table that
    // was loaded from a Windows-1252 file first copies that file to "<file>.1252".
    void Save();
    // Save over another copy's version, which is first kept under asideName (a second name of the file, so
    // that there is a whole file of the table at every moment). A name that is taken fails the save.
    void SaveKeepingOther(const std::string& asideName);
    static constexpr int kBackups = 5;
    // A title click on `fieldName`: the sorted column (whose ascending or descending index is current)
    // reverses its direction; another column sorts in the current direction. A field without an index raises
    // and keeps the order.
    void ToggleSort(const std::string& fieldName);
    // The field the rows are sorted by (empty for the stored order) and its direction.
    struct SortOrder {
        std::string field;
        bool descending = false;
    };
    SortOrder Sorting() const;

private:
    void DefineFields();
    void SetDisplayWidths();
    void DefineIndexes();
    void Write();

    // The version of the file this table last loaded or saved; none when that is not known for certain (the
    // file changed while it was read), so that any file found there counts as another copy's.
    std::optional<platform::FileVersion> version_;

    dataset::DataSet dataSet_;
    std::string fileName_;
    std::vector<std::string> fieldNames_;
    bool oldFormKept_ = false;
};

// The program's one contact table: owned by the main window, replaced by every reload; nullptr while none is open.
extern TVNTRData* ContactData;
