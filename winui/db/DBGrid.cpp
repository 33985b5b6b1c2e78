#include "winui/db/DBGrid.h"
#include <commctrl.h>
#include <algorithm>

namespace winui::db {

DBGrid::DBGrid(Control& parent, DataSource& source, const Args& args)
    : ListGrid(parent, args), source_(source) {
    source_.AddLink(*this);
    Rebuild();
}

DBGrid::~DBGrid() {
    source_.RemoveLink(*this);
}

std::string DBGrid::FieldNameOf(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(column)]
                                                                     : std::string();
}

std::string DBGrid::CellTextOf(int row, int column) {
    dataset::DataSet* ds = source_.DataSet();
    // The list view may ask for a row that went away before it heard of it.
    if (!source_.Active() || row >= ds->RowCount() || column >= ds->FieldCount())
        return {};
    return ds->RowText(row, column);
}

void DBGrid::RowSelected(int row) {
    dataset::DataSet* ds = source_.DataSet();
    // A row the dataset is already on needs no move, so a selection made by ShowCurrent cannot
    // start another one here.
    if (!source_.Active() || row == ds->CurrentRow())
        return;
    try {
        ds->MoveTo(row);
    } catch (...) {
        // The record being edited could not be ended: the selection stays on it.
        ShowCurrent();
        // Thrown on after the selection is put back, so the caller still learns why the move
        // failed.
        throw;
    }
}

int DBGrid::ColumnOf(const std::string& fieldName) const {
    const auto found = std::find(columns_.begin(), columns_.end(), fieldName);
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

int DBGrid::FindText(const std::string& text, int from) {
    dataset::DataSet* ds = source_.DataSet();
    if (!source_.Active() || ds->State() == dataset::DataSetState::Insert)
        return -1;
    return ds->FindPrefix(text, from);
}

void DBGrid::Rebuild() {
    std::vector<std::string> names;
    std::vector<Column> columns;
    if (source_.Active()) {
        dataset::DataSet& ds = *source_.DataSet();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const dataset::Field& field = ds.Fields(i);
            names.push_back(field.Name());
            columns.push_back({field.Name(), CharsWidth(field.DisplayWidth())});
        }
    }
    // The columns are set again only when the field names or their order differ; a dataset change
    // with the same fields just reloads the rows.
    if (names != columns_) {
        columns_ = names;
        SetColumns(columns);
    }
    Reload();
}

void DBGrid::Reload() {
    SetRowCount(source_.Active() ? source_.DataSet()->RowCount() : 0);
    ShowCurrent();
}

void DBGrid::ShowCurrent() {
    const int row = source_.Active() ? source_.DataSet()->CurrentRow() : -1;
    Select(row);
    if (floating_ && IsWindowVisible(floating_) && GetActiveWindow() == floating_)
        KeepRowClearOf(row, floating_);
}

void DBGrid::ActiveChanged() {
    Rebuild();
}

void DBGrid::RecordMoved() {
    ShowCurrent();
}

void DBGrid::RecordChanged(const dataset::Field*) {
    int row = source_.Active() ? source_.DataSet()->CurrentRow() : -1;
    // The message takes a first and a last row; both are the current one, so the whole row is
    // drawn again whichever field changed.
    if (row >= 0)
        SendMessageA(Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
}

void DBGrid::StateChanged() {
    // Starting or cancelling an insert can change the number of rows, so moving the selection
    // alone would not do.
    Reload();
}

void DBGrid::DataSetChanged() {
    Rebuild();
}

} // namespace winui::db
