#pragma once
#include "winui/Control.h"
#include <commctrl.h>
#include <vector>

namespace winui {

// A report-style list view in owner-data mode: it holds no rows; it asks CellText for what it
// shows, so a table of a million rows shows at once. One row is selected at a time.
class ListGrid : public Control {
public:
    struct Column {
        std::string title{};
        int width{}; // pixels
    };
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    ListGrid(Control& parent, const Args& args);

    void SetColumns(const std::vector<Column>& columns);
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    // Pixels of a column n characters ('0') of the grid's font wide, margins included.
    int CharsWidth(int n) const;

    // Sets the number of rows and repaints what is shown.
    void SetRowCount(int rows);
    int RowCount() const;
    // The selected row, or -1.
    int Selected() const;
    // Selects and focuses the row and scrolls it into view; -1 clears the selection. No OnSelect.
    void Select(int row);
    int TopRow() const;
    int VisibleRows() const;

    // The model: the text of a cell.
    std::function<std::string(int row, int column)> CellText;
    // The user selected another row (mouse or keyboard).
    std::function<void(int row)> OnSelect;
    std::function<void(int column)> OnTitleClick;
    std::function<void(int row, int column)> OnCellClick;

protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The model's side; by default CellText and OnSelect.
    virtual std::string CellTextOf(int row, int column);
    virtual void RowSelected(int row);

private:
    void FillCell(NMLVDISPINFOA& info);
    int FindRow(const NMLVFINDITEMA& find);
    bool selecting_ = false;
};

} // namespace winui
