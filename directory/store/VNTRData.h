#pragma once
#include "dataset/DataSet.h"
#include <string>
#include <vector>

// The contact table: nineteen fields over one DataSet, kept in one file.
class TVNTRData {
public:
    // Loads the file when it exists, else creates the empty table (writing nothing); then display widths of
    // 20 and the 36 indexes, "LastName" current. A file that cannot be loaded or lacks a field raises; a file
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
    // so a failed write raises and leaves the changes counted.
    void Save();
    // A title click on `fieldName`: the sorted column (whose ascending or descending index is current)
    // reverses its direction; another column sorts in the current direction. A field without an index raises
    // and keeps the order.
    void ToggleSort(const std::string& fieldName);

private:
    void DefineFields();
    void SetDisplayWidths();
    void DefineIndexes();

    dataset::DataSet dataSet_;
    std::string fileName_;
    std::vector<std::string> fieldNames_;
};

// The program's one contact table: owned by the main window, replaced by every reload; nullptr while none is open.
extern TVNTRData* ContactData;
