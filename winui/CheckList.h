#pragma once
#include "winui/ListGrid.h"
#include <commctrl.h>
#include <string>
#include <vector>

namespace winui {

// A report-style list view of the W calls in owner-data mode, one row selected at a time, with a check box
// before each row when asked for: it holds no rows, it asks CellText and Checked for what it shows. Space or a
// click on a row's box asks OnToggle to tick or untick it.
class CheckList : public Control {
public:
    using Column = ListGrid::Column;
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        bool checkBoxes = false;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    CheckList(Control& parent, const Args& args);

    void SetColumns(const std::vector<Column>& columns);
    // Sets the number of rows and repaints what is shown.
    void SetRowCount(int rows);
    int RowCount() const;
    // The selected row, or -1.
    int Selected() const;
    // Selects and focuses the row and scrolls it into view. No OnSelect.
    void Select(int row);
    // Repaints a row whose texts or box changed.
    void RedrawRow(int row);
    // The box of a row in client coordinates (for tests that click it).
    RECT CheckBoxRect(int row) const;

    std::function<std::string(int row, int column)> CellText;
    std::function<bool(int row)> Checked;
    std::function<void(int row)> OnToggle;
    std::function<void(int row)> OnSelect;

protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDpiChanged(int oldDpi, int newDpi) override;

private:
    void FillCell(NMLVDISPINFOW& info);
    void Toggle(int row);
    bool checkBoxes_;
};

} // namespace winui
