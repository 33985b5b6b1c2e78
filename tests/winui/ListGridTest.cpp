/*
 * Drives a list view that fetches its cell text on demand, using window messages, and checks its
 * selection, scrolling, callbacks and shown text. The fixture owns a shown form and a grid whose
 * CellText counts its calls; a test sets the row count, and its own callbacks if it needs them,
 * before it acts. Some input is sent straight to the control, the rest is posted and run through
 * the application's message loop, where key presses become characters. The key and click tests
 * derive their rows from VisibleRows and TopRow, so no fixed page size is assumed.
 */
#include "tests/support/ListViewText.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/ListGrid.h"
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace winui;

namespace {

class ListGridTest : public ::testing::Test {
protected:
    // Runs once before the first fixture is built, because form and grid are constructed before
    // the fixture constructor's body.
    static void SetUpTestSuite() { app().Initialize(); }
    ListGridTest() {
        form.Show();
        grid.SetColumns({{"LastName", grid.CharsWidth(20)}, {"City", grid.CharsWidth(20)}});
        grid.CellText = [this](int row, int column) {
            ++asked;
            return (column == 0 ? "Name" : "City") + std::to_string(row);
        };
    }
    std::string TextAt(int row, int column) {
        return ListViewText(grid.Handle(), row, column);
    }
    // A click on a column title, through the header as the mouse does it.
    void ClickTitle(int column) {
        HWND header = reinterpret_cast<HWND>(SendMessageA(grid.Handle(), LVM_GETHEADER, 0, 0));
        RECT r{};
        SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
        // The middle of the title, since a press near its edge would grab the divider that resizes
        // the column. The rectangle is already in the header's own coordinates.
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(header, WM_LBUTTONUP, 0, at);
    }

    // The form is declared before the grid, which is constructed with it, and so is destroyed
    // after it.
    Form form{{.caption = "Grid", .bounds = {0, 0, 600, 400}}};
    ListGrid grid{form, {.bounds = {0, 0, 580, 360}}};
    int asked = 0;
};

TEST_F(ListGridTest, AMillionRowsAskOnlyForWhatIsShown) {
    grid.SetRowCount(1'000'000);
    // Paints at once, so that `asked` counts a real painting; 1,000,000 rows of two columns would
    // be 2,000,000 cells if all were fetched.
    UpdateWindow(grid.Handle());
    EXPECT_EQ(grid.RowCount(), 1'000'000);
    EXPECT_LT(asked, 500);
    grid.Select(999'999);
    EXPECT_EQ(grid.Selected(), 999'999);
    // A row is in view when top <= row < top + VisibleRows(), so the two checks together prove
    // that Select scrolled to the last row.
    int top = grid.TopRow();
    EXPECT_LE(top, 999'999);
    EXPECT_GT(top + grid.VisibleRows(), 999'999);
    EXPECT_EQ(TextAt(999'999, 1), "City999999");
}

TEST_F(ListGridTest, ColumnsAreTitledAndSizedInCharacters) {
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.ColumnWidth(1), grid.CharsWidth(20));
    EXPECT_GT(grid.CharsWidth(20), grid.CharsWidth(10));
    char title[32] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    SendMessageA(grid.Handle(), LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(title, "City");
}

TEST_F(ListGridTest, TitleClickNamesTheColumn) {
    grid.SetRowCount(10);
    std::vector<int> clicked;
    grid.OnTitleClick = [&](int column) { clicked.push_back(column); };
    ClickTitle(1);
    ClickTitle(0);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
}

TEST_F(ListGridTest, UserSelectionIsReportedProgramSelectionIsNot) {
    grid.SetRowCount(10);
    std::vector<int> selected;
    grid.OnSelect = [&](int row) { selected.push_back(row); };
    // Starts the key press below from row 3, so that Down must give 4 and that single report.
    grid.Select(3);
    EXPECT_TRUE(selected.empty());
    grid.SetFocus();
    SendMessageA(grid.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.Selected(), 4);
    EXPECT_EQ(selected, (std::vector<int>{4}));
}

// The keys go through the message loop as the keyboard's do, so that letters become characters.
void PressKey(HWND window, WPARAM key) {
    // The last argument is the key's state: a repeat count of 1, and for the release also the two
    // top bits, which say that the key was down and is going up.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
    app().ProcessMessages();
}

TEST_F(ListGridTest, KeysMoveTheSelectionAsListViewsDo) {
    grid.SetRowCount(1000);
    std::vector<int> selected;
    grid.OnSelect = [&](int row) { selected.push_back(row); };
    grid.SetFocus();
    grid.Select(0);
    const int page = grid.VisibleRows();
    ASSERT_GT(page, 5);
    // Page keys go first to the edge of the visible page, then move by page - 1. With 10 visible
    // rows the selection runs 1, 9, 18, 9, 8, 999, 999, 990, 0, 0.
    const struct {
        WPARAM key;
        int row;
    } steps[] = {
        {VK_DOWN, 1},   {VK_NEXT, page - 1},          {VK_NEXT, 2 * page - 2}, {VK_PRIOR, page - 1},
        {VK_UP, page - 2}, {VK_END, 999},            {VK_DOWN, 999},           {VK_PRIOR, 1000 - page},
        {VK_HOME, 0},   {VK_UP, 0},
    };
    std::vector<int> expected;
    for (const auto& step : steps) {
        PressKey(grid.Handle(), step.key);
        EXPECT_EQ(grid.Selected(), step.row) << "key " << step.key;
        EXPECT_GE(step.row, grid.TopRow());
        EXPECT_LT(step.row, grid.TopRow() + page);
        // Down on row 999 and Up on row 0 repeat the row before, so they add nothing to the
        // expected reports.
        if (expected.empty() || expected.back() != step.row)
            expected.push_back(step.row);
    }
    EXPECT_EQ(selected, expected); // each move once, none for a key that could not move
}

TEST_F(ListGridTest, AClickSelectsTheRowAndReportsTheCell) {
    grid.SetRowCount(1000);
    // Selected before OnSelect is set, and far down, so that a position on the screen cannot pass
    // for a row number.
    grid.Select(500);
    std::vector<int> selected, clicked;
    grid.OnSelect = [&](int row) { selected.push_back(row); };
    grid.OnCellClick = [&](int row, int column) { clicked = {row, column}; };
    // LVM_GETSUBITEMRECT reads its request from the rectangle it then fills: top holds the column,
    // left the part wanted.
    RECT r{};
    r.top = 1; // the second column
    r.left = LVIR_BOUNDS;
    const int row = grid.TopRow() + 3;
    SendMessageA(grid.Handle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM(r.left + 10, (r.top + r.bottom) / 2);
    // Press and release are both queued before the loop runs, since a list view can wait for the
    // release while it handles the press.
    PostMessageA(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(grid.Handle(), WM_LBUTTONUP, 0, at);
    app().ProcessMessages();
    EXPECT_EQ(grid.Selected(), row);
    EXPECT_EQ(selected, (std::vector<int>{row}));
    EXPECT_EQ(clicked, (std::vector<int>{row, 1}));
    EXPECT_TRUE(grid.Focused());
}

// Without a model of its own the grid finds by the first column's text.
TEST_F(ListGridTest, TypedLettersFindTheNextRowThatBeginsWithThem) {
    grid.SetRowCount(30);
    // Rows 0, 3, 6 and so on are Apple, the others Banana: Apple0, Banana1, Banana2, Apple3. The
    // search from row 0 thus has two Bananas to step through before the next Apple.
    grid.CellText = [](int row, int) { return std::string(row % 3 == 0 ? "Apple" : "Banana") + std::to_string(row); };
    grid.SetFocus();
    grid.Select(0);
    grid.SetTypingPause(60'000); // no pause between these keys comes near it
    PressKey(grid.Handle(), 'B');
    EXPECT_EQ(grid.Selected(), 1);
    PressKey(grid.Handle(), 'B'); // the same letter again: the next one
    EXPECT_EQ(grid.Selected(), 2);
    grid.SetTypingPause(0); // the pause before the next key is long enough, however short
    PressKey(grid.Handle(), 'A');
    EXPECT_EQ(grid.Selected(), 3); // "a", not "bba"
    // Long again, so that P is added to the "a" just typed instead of starting a new search.
    grid.SetTypingPause(60'000);
    PressKey(grid.Handle(), 'P');
    EXPECT_EQ(grid.Selected(), 3); // "ap" still fits the row
}

} // namespace

namespace {

// What a cell shows in UTF-16, the control's own form, from a buffer of `units`.
std::wstring CellUnits(HWND list, int row, int column, int units) {
    std::wstring buffer(static_cast<std::size_t>(units), L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = units;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // Taken as a C string, so the result ends at the first null and the unused rest of the buffer
    // is dropped.
    return buffer.c_str();
}

TEST_F(ListGridTest, NamesInAnyScriptShowWholeAndALongCellIsCutBeforeACharacter) {
    const std::string names[] = {"Łukasz Wróblewski", "Ζωή Παπαδοπούλου", "Дворжак", "山田太郎", "Ålesund"};
    std::string longName;
    for (int i = 0; i < 120; ++i)
        longName += "山";
    grid.CellText = [&](int row, int) { return row < 5 ? names[row] : longName; };
    grid.SetRowCount(6);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(TextAt(row, 0), names[row]);
    EXPECT_EQ(CellUnits(grid.Handle(), 3, 0, 50), L"\u5c71\u7530\u592a\u90ce");
    // 360 bytes: more than the room the list view gives a cell; what shows is whole characters only.
    const std::wstring cut = CellUnits(grid.Handle(), 5, 0, 400);
    EXPECT_FALSE(cut.empty());
    // Compared with as many copies of the one character as came back, so the test needs no exact
    // limit, yet a broken or replaced last character would fail it.
    EXPECT_EQ(cut, std::wstring(cut.size(), L'\u5c71'));
}

} // namespace
