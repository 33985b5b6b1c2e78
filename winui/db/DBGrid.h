#pragma once
#include "winui/ListGrid.h"
#include "winui/db/DataSource.h"

namespace winui::db {

// The dataset as a grid: one column per field in field order, titled with the field's name and
// as wide as its display width in characters. The current record is the selected row, kept in
// view; a record being inserted shows as a row where it is inserted. Selecting a row moves the
// dataset there. Rows are read only when shown. Typing finds the next row whose value in the column the
// rows are sorted by begins with what was typed, case and accents ignored (nothing while a record is being
// inserted).
class DBGrid : public ListGrid, private DataLink {
public:
    DBGrid(Control& parent, DataSource& source, const Args& args);
    ~DBGrid() override;

    // Name of the field shown in a column.
    std::string FieldNameOf(int column) const;
    // The column of a field, -1 for none.
    int ColumnOf(const std::string& fieldName) const;
    // A window that floats over the grid (the search window), or nullptr: while it is shown and active, the
    // record it moves to is scrolled out from under it.
    void SetFloatingWindow(HWND window) { floating_ = window; }

protected:
    std::string CellTextOf(int row, int column) override;
    void RowSelected(int row) override;
    int FindText(const std::string& text, int from) override;

private:
    void ActiveChanged() override;
    void RecordMoved() override;
    void RecordChanged(const dataset::Field* field) override;
    void StateChanged() override;
    void DataSetChanged() override;

    void Rebuild();
    void Reload();
    void ShowCurrent();

    DataSource& source_;
    HWND floating_ = nullptr;
    std::vector<std::string> columns_;
};

} // namespace winui::db
