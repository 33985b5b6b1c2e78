#include "RecordingSeam.h"
#include "tests/support/ListViewText.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/db/DBEdit.h"
#include "winui/db/DBGrid.h"
#include "winui/db/DBNavigator.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>

using namespace winui;
using namespace winui::db;
using dataset::DataSetState;

namespace {

std::unique_ptr<dataset::DataSet> MakeTable(const std::vector<std::string>& names) {
    auto ds = std::make_unique<dataset::DataSet>();
    ds->AddFieldDef({"Name", dataset::FieldType::String, 10});
    ds->AddFieldDef({"Met", dataset::FieldType::DateTime, 0});
    ds->CreateDataSet();
    ds->Fields(0).SetDisplayWidth(20);
    for (const auto& name : names) {
        ds->Append();
        ds->Fields(0).SetText(name);
        ds->Post();
    }
    ds->AddIndex("Name", "Name", {.caseInsensitive = true});
    ds->SetIndexName("Name");
    ds->First();
    return ds;
}

class DataControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    DataControlsTest() {
        form.Show();
        SetForegroundWindow(form.Handle());
        source.SetDataSet(table.get());
    }
    std::string GridText(int row, int column) {
        return ListViewText(grid.Handle(), row, column);
    }
    void Type(Control& c, const std::string& text) {
        for (char ch : text)
            SendMessageA(c.Handle(), WM_CHAR, static_cast<unsigned char>(ch), 1);
    }

    RecordingSeam seam;
    std::unique_ptr<dataset::DataSet> table = MakeTable({"Smith", "adams", "Brown"});
    Form form{{.caption = "Data", .bounds = {0, 0, 600, 400}}};
    DataSource source;
    DBGrid grid{form, source, {.bounds = {0, 60, 580, 300}}};
    DBEdit name{form, source, {.bounds = {0, 0, 150, 21}, .dataField = "Name"}};
    DBEdit met{form, source, {.bounds = {160, 0, 150, 21}, .dataField = "Met"}};
    DBNavigator nav{form, source, {.bounds = {320, 0, 250, 25}}};
};

TEST_F(DataControlsTest, GridShowsTheFieldsAndFollowsTheCursor) {
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.FieldNameOf(1), "Met");
    EXPECT_EQ(grid.ColumnWidth(0), grid.CharsWidth(20));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(GridText(0, 0), "adams");
    EXPECT_EQ(grid.Selected(), 0);
    table->Last();
    EXPECT_EQ(grid.Selected(), 2);
    EXPECT_EQ(name.Text(), "Smith");
}

TEST_F(DataControlsTest, SelectingARowMovesTheDataset) {
    grid.SetFocus();
    SendMessageA(grid.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(name.Text(), "Brown");
}

TEST_F(DataControlsTest, RecordBeingInsertedIsARowUntilCancelled) {
    table->Next(); // Brown
    table->Insert();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Selected(), 1);
    name.SetFocus();
    Type(name, "Clark");
    met.SetFocus();
    EXPECT_EQ(GridText(1, 0), "Clark");
    table->Cancel();
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(GridText(1, 0), "Brown");
    EXPECT_EQ(name.Text(), "Brown");
}

TEST_F(DataControlsTest, TypingEditsTheRecordAndLeavingWritesTheField) {
    name.SetFocus();
    EXPECT_EQ(name.MaxLength(), 10);
    SendMessageA(name.Handle(), EM_SETSEL, 0, -1);
    Type(name, "Zed");
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_EQ(table->Fields(0).Text(), "adams");
    met.SetFocus();
    EXPECT_EQ(table->Fields(0).Text(), "Zed");
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_EQ(GridText(2, 0), "Zed");
    EXPECT_EQ(grid.Selected(), 2);
}

// Characters as the keyboard sends them, through the message loop: each one a UTF-16 unit. The editor's limit
// counts those units (measured under Wine), so a field of 10 takes 10 characters of any script of the basic
// plane.
TEST_F(DataControlsTest, TypedCharactersOfAnyScriptFillTheFieldToItsSize) {
    name.SetFocus();
    SendMessageA(name.Handle(), EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"\u5c71\u7530\u592a\u90ce \u0396\u03c9\u03ae \u0141\u00f3d\u017a"))
        PostMessageW(name.Handle(), WM_CHAR, ch, 1);
    app().ProcessMessages();
    EXPECT_EQ(name.Text(), "山田太郎 Ζωή Ł");
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->Fields(0).Text(), "山田太郎 Ζωή Ł");
    EXPECT_EQ(GridText(table->CurrentRow(), 0), "山田太郎 Ζωή Ł");
}

TEST_F(DataControlsTest, PostCollectsTheTextOfTheFocusedEditor) {
    name.SetFocus();
    SendMessageA(name.Handle(), EM_SETSEL, 0, -1);
    Type(name, "Young");
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->Fields(0).Text(), "Young");
    EXPECT_EQ(table->ChangeCount(), 4);
}

TEST_F(DataControlsTest, RefusedTextKeepsTheFocusAndSkipsOnExit) {
    bool exited = false;
    met.OnExit = [&] { exited = true; };
    met.SetFocus();
    Type(met, "not a date");
    name.SetFocus();
    app().ProcessMessages();
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_NE(seam.Log()[0].find("not a date"), std::string::npos) << seam.Log()[0];
    EXPECT_TRUE(met.Focused());
    EXPECT_FALSE(exited);
    EXPECT_EQ(met.Text(), "not a date");
    EXPECT_TRUE(table->Fields(1).IsNull());
}

TEST_F(DataControlsTest, NavigatorButtonsFollowTheState) {
    auto enabled = [&](NavButton b) { return nav.Button(b).Enabled(); };
    EXPECT_FALSE(enabled(NavButton::First));
    EXPECT_TRUE(enabled(NavButton::Next));
    EXPECT_TRUE(enabled(NavButton::Insert));
    EXPECT_FALSE(enabled(NavButton::Post));
    table->Last();
    EXPECT_TRUE(enabled(NavButton::Prior));
    EXPECT_FALSE(enabled(NavButton::Last));
    nav.BtnClick(NavButton::Edit);
    EXPECT_TRUE(enabled(NavButton::Post));
    EXPECT_TRUE(enabled(NavButton::Cancel));
    EXPECT_FALSE(enabled(NavButton::Insert));
    nav.BtnClick(NavButton::Cancel);
    EXPECT_FALSE(enabled(NavButton::Cancel));
}

TEST_F(DataControlsTest, DeleteAsksFirst) {
    seam.AnswerConfirm(false);
    nav.BtnClick(NavButton::Delete);
    EXPECT_EQ(table->RecordCount(), 3);
    seam.AnswerConfirm(true);
    nav.BtnClick(NavButton::Delete);
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Confirm: Delete record?", "Confirm: Delete record?"}));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(name.Text(), "Brown");
}

TEST_F(DataControlsTest, ANewTableReplacesTheOldOne) {
    table.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(name.Text(), "");
    EXPECT_FALSE(nav.Button(NavButton::Insert).Enabled());
    table = MakeTable({"Jones"});
    source.SetDataSet(table.get());
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(name.Text(), "Jones");
}

// Typing in the grid goes by the sorted column, accents and case ignored; a program asking the list view in
// UTF-16 (LVM_FINDITEMW, which an owner-data list view answers through its owner) gets the same answer.
TEST_F(DataControlsTest, TypingFindsByTheSortedColumn) {
    for (const char* more : {"Émile", "Eve", "Ed"}) {
        table->Append();
        table->Fields(0).SetText(more);
        table->Post();
    }
    table->First(); // adams, Brown, Ed, Émile, Eve, Smith
    grid.SetFocus();
    const auto press = [&](WPARAM key) {
        PostMessageA(grid.Handle(), WM_KEYDOWN, key, 1);
        PostMessageA(grid.Handle(), WM_KEYUP, key, 0xC0000001);
        app().ProcessMessages();
        return table->RowText(table->CurrentRow(), 0);
    };
    EXPECT_EQ(press('E'), "Ed");
    EXPECT_EQ(press('E'), "Émile");
    EXPECT_EQ(press('E'), "Eve");
    EXPECT_EQ(press('E'), "Ed");
    EXPECT_EQ(grid.Selected(), table->CurrentRow());

    LVFINDINFOW find{};
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = L"\u00E9m"; // ém
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 3);
    find.psz = L"sm";
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), 5);
    find.psz = L"zz";
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), -1);
}

} // namespace
