#pragma once
#include "winui/Control.h"
#include "winui/ListViewCells.h"
#include <commctrl.h>
#include <vector>

namespace winui {

// A report-style list view in owner-data mode: it holds no rows; it asks CellText for what it
// shows, so a table of a million rows shows at once. One row is selected at a time. The grid moves the
// selection itself for the arrow keys, Page Up/Down, Home, End, a click on a row and typing: some list views
// clear the old selection row by row when they move it, which takes a second at a million rows. Typed
// letters find the next row that begins with them, as in list views; a pause of a second starts afresh.
class ListGrid : public Control {
public:
    using Column = ListColumn;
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
    // The arrow on a column's title that says the rows are sorted by it, up for ascending; the other titles
    // lose theirs. A column out of range clears them all.
    enum class SortArrow { None, Up, Down };
    void SetSortArrow(int column, SortArrow arrow);
    SortArrow SortArrowOf(int column) const;
    // Pixels of a column n characters ('0') of the grid's font wide, margins included.
    int CharsWidth(int n) const;

    // Sets the number of rows and repaints what is shown.
    void SetRowCount(int rows);
    int RowCount() const;
    // The selected row, or -1. Kept from the list view's notifications: asking it searches the rows.
    int Selected() const;
    // Selects and focuses the row and scrolls it into view; -1 clears the selection. No OnSelect.
    void Select(int row);
    int TopRow() const;
    int VisibleRows() const;
    // Scrolls the rows so that this one lies clear of the window (one floating over the grid), where the grid
    // has room for it above or below the window; otherwise leaves them.
    void KeepRowClearOf(int row, HWND window);
    // How long typing may pause and still add to the letters typed; 0 makes each letter start afresh.
    void SetTypingPause(DWORD ms) { typingPause_ = ms; }

    // The model: the text of a cell.
    std::function<std::string(int row, int column)> CellText;
    // The user selected another row (mouse or keyboard).
    std::function<void(int row)> OnSelect;
    std::function<void(int column)> OnTitleClick;
    std::function<void(int row, int column)> OnCellClick;
    // A key pressed in the grid, before the grid moves for it; true when taken.
    std::function<bool(WPARAM key)> OnKey;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDpiChanged(int oldDpi, int newDpi) override;
    // The model's side; by default CellText and OnSelect.
    virtual std::string CellTextOf(int row, int column);
    virtual void RowSelected(int row);
    // The row typing `text` leads to: the first from `from` on, going round after the last, that begins
    // with it; -1 for none. By default the first column's text, case ignored, read row by row.
    virtual int FindText(const std::string& text, int from);

private:
    static constexpr int kNoMove = -2;

    void FillCell(NMLVDISPINFOW& info);
    // The row a key moves the selection to, -1 for none (no rows), kNoMove for a key that moves nothing.
    int KeyTarget(WPARAM key) const;
    void Typed(const std::string& letter, DWORD time);
    void SelectByUser(int row);
    void AskSelected();
    bool selecting_ = false;
    int selected_ = -1;
    std::string typed_;
    bool repeated_ = true; // every letter typed so far is the first one
    DWORD typedAt_ = 0;
    DWORD typingPause_ = 1000; // ms
};

} // namespace winui
