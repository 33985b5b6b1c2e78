#include "directory/search/frmSearch2.h"
#include "directory/shell/FrmAbout.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/UserInput.h"

using namespace winui;

namespace {

// The three windows as the program makes and wires them at start.
class OwnedWindowsTest : public StartedMainWindowTest {
protected:
    void SetUp() override {
        StartedMainWindowTest::SetUp();
        search = std::make_unique<Tfrm_search2>();
        form->SetSearchWindow(search.get());
        about = std::make_unique<Tfrm_about>();
        form->SetAboutWindow(about.get());
    }
    void TearDown() override {
        // A test may have ended the main window already, as Ctrl+Q does; the form is told to let
        // go just while its window still exists.
        if (IsWindow(form->Handle())) {
            form->SetSearchWindow(nullptr);
            form->SetAboutWindow(nullptr);
        }
        about.reset();
        search.reset();
    }
    void ShowSearch() {
        Command(*form->Search1);
        SetForegroundWindow(search->Handle());
        search->cmb_string.SetFocus();
        user::Settle();
    }

    std::unique_ptr<Tfrm_search2> search;
    std::unique_ptr<Tfrm_about> about;
};

TEST_F(OwnedWindowsTest, SearchGoesAndComesBackWithTheMainWindow) {
    ShowSearch();
    EXPECT_EQ(GetWindow(search->Handle(), GW_OWNER), form->Handle());
    ShowWindow(form->Handle(), SW_MINIMIZE);
    EXPECT_TRUE(user::SettleUntil([&] { return !IsWindowVisible(search->Handle()); }));
    ShowWindow(form->Handle(), SW_RESTORE);
    EXPECT_TRUE(user::SettleUntil([&] { return IsWindowVisible(search->Handle()) != FALSE; }));
}

// Another program's window brought to the top stays below the search window while Stay On Top
// is ticked.
TEST_F(OwnedWindowsTest, StayOnTopKeepsTheOwnedSearchWindowAboveOtherWindows) {
    ShowSearch();
    ASSERT_TRUE(search->chk_stay.Checked());
    Form other({.caption = "Another program", .bounds = {0, 0, 400, 300}});
    other.Show();
    SetForegroundWindow(other.Handle());
    SetWindowPos(other.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    user::Settle();
    bool searchAbove = false;
    // GW_HWNDNEXT walks down the stacking order, so meeting the other window on the way proves
    // that it lies below.
    for (HWND h = GetWindow(search->Handle(), GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
        searchAbove = searchAbove || h == other.Handle();
    EXPECT_TRUE(searchAbove);
}

// The main window's shortcuts answer in the search window too.
TEST_F(OwnedWindowsTest, TheMenuShortcutsWorkInTheSearchWindow) {
    // An unsaved contact gives Ctrl+S something to write.
    PostContact({{"LastName", "Smith"}});
    ShowSearch();
    user::Keys({VK_CONTROL, 'S'});
    EXPECT_FALSE(ContactData->HasChanges());
    EXPECT_NE(ReadFile(TForm1::TablePath()).find("Smith"), std::string::npos);
    user::Keys({VK_F1});
    EXPECT_EQ(seam.Log(),
              std::vector<std::string>{"Message: The user guide " + TForm1::GuidePath() + " is missing."});
    // Comes last because it ends the main window; the contact is saved by now.
    user::Keys({VK_CONTROL, 'Q'});
    EXPECT_FALSE(IsWindow(form->Handle()));
}

// The screen rectangle of a row of the grid.
RECT RowOnScreen(const winui::db::DBGrid& grid, int row) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(grid.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(grid.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Next and Prior in the search window, over the middle of the grid, move to a contact in a row the window
// covers: the grid scrolls that row out from under it, so the user sees the contact found.
TEST_F(OwnedWindowsTest, TheSearchWindowsNextAndPriorShowTheContactFoundClearOfIt) {
    for (int i = 0; i < 80; ++i) {
        char name[16];
        wsprintfA(name, "Row%02d", i);
        PostContact({{"LastName", name}});
    }
    ShowSearch();
    RECT grid{};
    GetWindowRect(form->DBGrid1.Handle(), &grid);
    search->SetPosition(grid.left, grid.top + (grid.bottom - grid.top) / 3);
    RECT cover{};
    GetWindowRect(search->Handle(), &cover);
    ASSERT_LT(cover.bottom, grid.bottom) << "no room below the search window";
    for (const WORD key : {WORD{'N'}, WORD{'P'}}) {
        SCOPED_TRACE(key == 'N' ? "Next" : "Prior");
        if (key == 'N')
            Table().First();
        else
            Table().Last();
        user::Settle();
        int hidden = -1;
        const int top = form->DBGrid1.TopRow();
        for (int row = top; row < top + form->DBGrid1.VisibleRows() && hidden < 0; ++row)
            if (Overlap(RowOnScreen(form->DBGrid1, row), cover))
                hidden = row;
        ASSERT_GE(hidden, 0);
        Table().SetFilter("LastName = '" + GridText(hidden, form->DBGrid1.ColumnOf("LastName")) + "'");
        user::Keys({VK_MENU, key});
        ASSERT_TRUE(user::SettleUntil([&] { return Table().CurrentRow() == hidden; }));
        EXPECT_FALSE(Overlap(RowOnScreen(form->DBGrid1, hidden), cover));
        RECT shownRows{};
        GetClientRect(form->DBGrid1.Handle(), &shownRows);
        MapWindowPoints(form->DBGrid1.Handle(), nullptr, reinterpret_cast<POINT*>(&shownRows), 2);
        EXPECT_TRUE(Overlap(RowOnScreen(form->DBGrid1, hidden), shownRows))
            << "the row scrolled out of the grid";
    }
}

// The about window closes with Escape and with Enter, and is never left behind the main window,
// which it disables while it is up.
TEST_F(OwnedWindowsTest, AboutIsTheMainWindowsOwnAndClosesWithEscapeOrEnter) {
    EXPECT_EQ(GetWindow(about->Handle(), GW_OWNER), form->Handle());
    for (WORD key : {WORD{VK_ESCAPE}, WORD{VK_RETURN}}) {
        bool aboveMain = false;
        user::WhenShown press(
            [&] { return about->Handle(); },
            [&](HWND window) {
                SetForegroundWindow(form->Handle()); // a click on the disabled main window brings it forward
                for (HWND h = GetWindow(window, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
                    aboveMain = aboveMain || h == form->Handle();
                SetForegroundWindow(window);
                user::SendKeys({key});
            });
        user::HangGuard guard([&] { PostMessageA(about->Handle(), WM_CLOSE, 0, 0); });
        Command(*form->About1);
        EXPECT_TRUE(press.Taken()) << "key " << key;
        EXPECT_FALSE(guard.Fired()) << "key " << key << " did not close it";
        EXPECT_TRUE(aboveMain) << "key " << key;
        EXPECT_TRUE(form->Enabled());
    }
}

} // namespace
