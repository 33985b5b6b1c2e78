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
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(header, WM_LBUTTONUP, 0, at);
    }

    Form form{{.caption = "Grid", .bounds = {0, 0, 600, 400}}};
    ListGrid grid{form, {.bounds = {0, 0, 580, 360}}};
    int asked = 0;
};

TEST_F(ListGridTest, AMillionRowsAskOnlyForWhatIsShown) {
    grid.SetRowCount(1'000'000);
    UpdateWindow(grid.Handle());
    EXPECT_EQ(grid.RowCount(), 1'000'000);
    EXPECT_LT(asked, 500);
    grid.Select(999'999);
    EXPECT_EQ(grid.Selected(), 999'999);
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
    grid.Select(3);
    EXPECT_TRUE(selected.empty());
    grid.SetFocus();
    SendMessageA(grid.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.Selected(), 4);
    EXPECT_EQ(selected, (std::vector<int>{4}));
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
    EXPECT_EQ(cut, std::wstring(cut.size(), L'\u5c71'));
}

} // namespace
