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
