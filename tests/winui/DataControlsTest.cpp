/*
 * Checks the data-bound controls against a small in-memory table: grid, two editors and navigator
 * share one data source, and a change made through one is looked for in the others and in the
 * dataset. Typed text stays in the editor until the focus leaves it or the record is posted; only
 * then does the field hold it. The grid follows a cursor move at once, the editors slightly later
 * unless something asks them first. Row numbers follow the index on the name, so an edited name
 * can move its record. Messages and confirmations go to the recording seam instead of the screen.
 */
#include "RecordingSeam.h"
#include "tests/support/ListViewText.h"
#include "tests/support/UserInput.h"
#include "winui/Clipboard.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/Tooltip.h"
#include "winui/db/DBEdit.h"
#include "winui/db/DBGrid.h"
#include "winui/db/DBNavigator.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace winui;
using namespace winui::db;
using dataset::DataSetState;

namespace {

// Builds a table with one record for each name, sorted by name without regard to case, and leaves
// the cursor on the first one. For Smith, adams, Brown the rows become adams, Brown, Smith; a
// plain byte order would put adams last. The Met field is left null.
std::unique_ptr<dataset::DataSet> MakeTable(const std::vector<std::string>& names) {
    auto ds = std::make_unique<dataset::DataSet>();
    ds->AddFieldDef({"Name", dataset::FieldType::String, 10});
    ds->AddFieldDef({"Met", dataset::FieldType::DateTime, 0});
    ds->CreateDataSet();
    // Wider than the field's size of 10, so a test can tell which of the two numbers the grid
    // column uses.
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
        // The controls are already built and bound to the source at this point; they get their
        // data only now, when the source is given the table.
        source.SetDataSet(table.get());
    }
    std::string GridText(int row, int column) { return ListViewText(grid.Handle(), row, column); }
    // Sends the characters straight to the control, past the message loop, so no key messages are
    // involved. The cast keeps bytes above 127 from turning into negative values.
    void Type(Control& c, const std::string& text) {
        for (char ch : text)
            SendMessageA(c.Handle(), WM_CHAR, static_cast<unsigned char>(ch), 1);
    }

    RecordingSeam seam;
    // Declared before the source and the controls, so it is destroyed after them.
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

// The editors follow a move once the input is handled and painted; anything that reaches one before finds it
// showing the current record.
TEST_F(DataControlsTest, EditorsFollowTheGridOnceTheKeyIsHandledAndNeverShowAnotherRecord) {
    // Input and painting only, until `done`: the timers, and with them the editors' following, wait.
    const auto handleInput = [&](auto done) {
        // The signed difference keeps the time limit right when the tick count wraps: with end at
        // 5 and the clock at 0xFFFFFFF0 it is 21, still time left.
        for (const DWORD end = GetTickCount() + user::kHangMs;
             !done() && static_cast<LONG>(end - GetTickCount()) > 0;) {
            // Wakes up for new input, or after 20 ms at the latest, so done() is checked again
            // even when nothing arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            app().ProcessInputAndPaint();
        }
        return done();
    };
    grid.SetFocus();
    user::Settle();
    user::SendKeys({VK_DOWN});
    ASSERT_TRUE(handleInput([&] { return table->CurrentRow() == 1; }));
    EXPECT_EQ(grid.Selected(), 1);
    EXPECT_TRUE(source.MovePending());
    EXPECT_TRUE(user::SettleUntil([&] { return !source.MovePending(); }));
    EXPECT_EQ(name.Text(), "Brown");

    user::SendKeys({VK_DOWN});
    ASSERT_TRUE(handleInput([&] { return table->CurrentRow() == 2; }));
    ASSERT_TRUE(source.MovePending());
    // Reading the text is enough to make the editor catch up, and the pending move is then gone.
    EXPECT_EQ(name.Text(), "Smith"); // asked before it followed by itself
    EXPECT_FALSE(source.MovePending());

    // Typed into at once after a move, the editor edits the new record's text, never the old one's.
    name.SetFocus();
    user::Settle();
    table->First();
    ASSERT_TRUE(source.MovePending());
    // End puts the caret behind the text, and X without Shift types a small x, so "adams" becomes
    // "adamsx". Had the editor still held the old record, the result would start with "Smith".
    user::SendKeys({VK_END, 'X'});
    ASSERT_TRUE(handleInput([&] { return table->State() == DataSetState::Edit; }));
    EXPECT_EQ(name.Text(), "adamsx");
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->Fields(0).Text(), "adamsx");
    // "adamsx" still sorts first, so the other two keep their rows.
    EXPECT_EQ(GridText(1, 0), "Brown");
    EXPECT_EQ(GridText(2, 0), "Smith");
}

TEST_F(DataControlsTest, RecordBeingInsertedIsARowUntilCancelled) {
    table->Next(); // Brown
    // The new record takes the place of Brown at row 1 and pushes it down, which makes four rows
    // until the insert is cancelled.
    table->Insert();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Selected(), 1);
    name.SetFocus();
    Type(name, "Clark");
    // Leaving the editor writes its text to the field, and the grid shows it although the record
    // is not posted yet.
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
    // The record is in Edit state, but the field keeps its old value until the focus leaves the
    // editor.
    EXPECT_EQ(table->Fields(0).Text(), "adams");
    met.SetFocus();
    EXPECT_EQ(table->Fields(0).Text(), "Zed");
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->State(), DataSetState::Browse);
    // With adams renamed, the order is Brown, Smith, Zed: the record moves from row 0 to row 2 and
    // the selection goes with it.
    EXPECT_EQ(GridText(2, 0), "Zed");
    EXPECT_EQ(grid.Selected(), 2);
}

// Characters as the keyboard sends them, through the message loop: each one a UTF-16 unit. The editor's limit
// counts those units (measured under Wine), so a field of 10 takes 10 characters of any script of the basic
// plane.
TEST_F(DataControlsTest, TypedCharactersOfAnyScriptFillTheFieldToItsSize) {
    // 13 units are sent: 4, a space, 3, a space and 4. The first ten end with the first letter of
    // the last word. Those ten take 22 bytes in UTF-8, so a limit counted in bytes would cut the
    // text much earlier.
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
    // The focus never leaves the editor here, so Post itself has to fetch the pending text.
    nav.BtnClick(NavButton::Post);
    EXPECT_EQ(table->Fields(0).Text(), "Young");
    // The three records posted by MakeTable and this edit make 4.
    EXPECT_EQ(table->ChangeCount(), 4);
}

TEST_F(DataControlsTest, RefusedTextKeepsTheFocusAndSkipsOnExit) {
    bool exited = false;
    met.OnExit = [&] { exited = true; };
    met.SetFocus();
    Type(met, "not a date");
    name.SetFocus();
    // Lets everything the refused focus change has posted run before the checks. Exactly one
    // message must appear, the focus is back on the date editor, and the field is still null.
    app().ProcessMessages();
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_NE(seam.Log()[0].find("not a date"), std::string::npos) << seam.Log()[0];
    EXPECT_TRUE(met.Focused());
    EXPECT_FALSE(exited);
    EXPECT_EQ(met.Text(), "not a date");
    EXPECT_TRUE(table->Fields(1).IsNull());
}

// A contact that is only being looked at, with something to undo in its editor: a letter typed
// and posted. Every way a user changes the editor's text must put the record into editing first,
// or the text could never be written (and leaving the editor would be refused).
TEST_F(DataControlsTest, EveryWayOfChangingTheTextEditsTheRecordFirst) {
    SetForegroundWindow(form.Handle());
    auto all = [&] { name.SelectAll(); };
    // 100 lies beyond any text that fits in the field, so the caret lands at the end with nothing
    // selected.
    auto end = [&] { SendMessageA(name.Handle(), EM_SETSEL, 100, 100); };
    auto send = [&](UINT msg) { return [&, msg] { SendMessageA(name.Handle(), msg, 0, 0); }; };
    auto choose = [&](WORD letter) {
        return [&, letter] {
            EXPECT_TRUE(user::RightClickAndChoose(name.Handle(), 20, 5, letter)) << char(letter);
        };
    };
    struct Case {
        const char* way;
        std::function<void()> select;
        std::function<void()> change;
        // The value is used as an index into wanted below, so both must keep the same order.
        enum { Typed, Undone, Pasted, Emptied } result;
    };
    const Case cases[] = {
        {"typing", end, [] { user::Keys({'Q'}); }, Case::Typed},
        {"Backspace", end, [] { user::Keys({VK_BACK}); }, Case::Undone},
        {"Ctrl+Z", end,
         [] {
             user::Keys({VK_CONTROL, 'Z'});
         },
         Case::Undone},
        {"WM_UNDO", end, send(WM_UNDO), Case::Undone},
        {"EM_UNDO", end, send(EM_UNDO), Case::Undone},
        {"Ctrl+V", all,
         [] {
             user::Keys({VK_CONTROL, 'V'});
         },
         Case::Pasted},
        {"Shift+Insert", all,
         [] {
             user::Keys({VK_SHIFT, VK_INSERT});
         },
         Case::Pasted},
        {"Ctrl+X", all,
         [] {
             user::Keys({VK_CONTROL, 'X'});
         },
         Case::Emptied},
        {"Shift+Delete", all,
         [] {
             user::Keys({VK_SHIFT, VK_DELETE});
         },
         Case::Emptied},
        {"Delete", all, [] { user::Keys({VK_DELETE}); }, Case::Emptied},
        {"Edit menu's Paste (WM_PASTE)", all, send(WM_PASTE), Case::Pasted},
        {"Edit menu's Cut (WM_CUT)", all, send(WM_CUT), Case::Emptied},
        {"context menu's Undo", end, choose('U'), Case::Undone},
        {"context menu's Cut", all, choose('T'), Case::Emptied},
        {"context menu's Paste", all, choose('P'), Case::Pasted},
        {"context menu's Delete", all, choose('D'), Case::Emptied},
    };
    for (const Case& c : cases) {
        name.SetFocus();
        // Typing "!" and posting it gives the editor something to undo while the dataset is back
        // in Browse state.
        end();
        Type(name, "!");
        nav.BtnClick(NavButton::Post);
        ASSERT_EQ(table->State(), DataSetState::Browse) << c.way;
        const std::string posted = name.Text();
        // In the first round posted is "adams!", so the four results are "adams!q", "adams",
        // "Pasted" and an empty text. Q comes out small because it is pressed without Shift.
        const std::string wanted[] = {posted + "q", posted.substr(0, posted.size() - 1), "Pasted", ""};
        // Set again in each round, because the Cut cases replace what the clipboard holds.
        SetClipboardText(form.Handle(), "Pasted");

        c.select();
        c.change();
        EXPECT_EQ(table->State(), DataSetState::Edit) << c.way;
        EXPECT_EQ(name.Text(), wanted[c.result]) << c.way;
        met.SetFocus();
        app().ProcessMessages();
        // The text after << is evaluated only when the check fails, so Log()[0] is not read from
        // an empty log.
        EXPECT_TRUE(seam.Log().empty()) << c.way << ": " << seam.Log()[0];
        EXPECT_TRUE(met.Focused()) << c.way;
        EXPECT_EQ(table->Fields(0).Text(), wanted[c.result]) << c.way;
        seam.Clear();
        // Cancel drops only the change under test; the "!" was posted and stays. The name is
        // therefore written back, so each round starts from "adams".
        table->Cancel();
        table->Edit();
        table->Fields(0).SetText("adams");
        table->Post();
    }
}

// Nothing to undo changes nothing, so the record stays as it was.
TEST_F(DataControlsTest, AnUndoWithNothingToUndoLeavesTheRecordAlone) {
    name.SetFocus();
    SendMessageA(name.Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(table->State(), DataSetState::Browse);
}

// The colours a window shows on the screen, row by row.
std::vector<COLORREF> ShownPixels(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    HDC screen = GetDC(window);
    HDC copy = CreateCompatibleDC(screen);
    // The client area starts at 0, 0, so right and bottom are its width and height. Copying it in
    // one go gives a single snapshot, and the pixels are then read from memory.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            pixels.push_back(GetPixel(copy, x, y));
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, screen);
    return pixels;
}

// A navigator stretched or shrunk with its window shows what a full repaint of it shows: every
// glyph whole, in the middle of its button.
TEST_F(DataControlsTest, ANavigatorResizedWithItsWindowIsRedrawnWhole) {
    user::MoveTo(form.Handle(), 5, 390); // away from the buttons, which light up under the pointer
    // From the original 250 pixels this stretches, shrinks and stretches again.
    for (int width : {400, 180, 330}) {
        nav.SetSize(width, 25);
        user::Settle();
        const std::vector<COLORREF> afterResize = ShownPixels(nav.Handle());
        // Erases and repaints the navigator and its buttons at once; the result is the reference
        // for the pixels taken before.
        RedrawWindow(nav.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        user::Settle();
        EXPECT_TRUE(afterResize == ShownPixels(nav.Handle())) << "at a width of " << width;
    }
}

// The pointer resting on a button shows its hint, also on a button that is disabled now.
TEST_F(DataControlsTest, NavigatorButtonsShowTheirHintsEnabledOrNot) {
    SetForegroundWindow(form.Handle());
    const HWND tip = form.Hints().Handle();
    auto tipText = [&] {
        char text[100] = "";
        GetWindowTextA(tip, text, sizeof text);
        return std::string(text);
    };
    // The cursor is on the first record, so there is nothing to go back to and First is disabled;
    // it stands for the disabled case in the loop.
    ASSERT_FALSE(nav.Button(NavButton::First).Enabled());
    ASSERT_TRUE(nav.Button(NavButton::Next).Enabled());
    for (NavButton button : {NavButton::First, NavButton::Next, NavButton::Post}) {
        user::MoveTo(form.Handle(), 5, 390);
        // Waits until the previous button's hint is gone; otherwise the wait below could be
        // satisfied by the old one.
        user::SettleUntil([&] { return !IsWindowVisible(tip); });
        SpeedButton& b = nav.Button(button);
        user::MoveTo(b.Handle(), b.Width() / 2, b.Height() / 2);
        EXPECT_TRUE(user::SettleUntil([&] { return IsWindowVisible(tip) != FALSE; })) << b.Hint();
        EXPECT_EQ(tipText(), b.Hint());
    }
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
    // A refused confirmation must leave all three records. After the accepted one adams is gone
    // and the cursor is on Brown, the record that followed it.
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
    // Destroying the dataset must detach it from the source by itself: grid and editor become
    // empty and Insert is disabled, with no call from the test.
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
        // Posted, not sent, so that the message loop turns the key into a character, which is what
        // the search works on.
        PostMessageA(grid.Handle(), WM_KEYDOWN, key, 1);
        PostMessageA(grid.Handle(), WM_KEYUP, key, 0xC0000001);
        app().ProcessMessages();
        return table->RowText(table->CurrentRow(), 0);
    };
    EXPECT_EQ(press('E'), "Ed");
    EXPECT_EQ(press('E'), "Émile");
    EXPECT_EQ(press('E'), "Eve");
    // The same letter again goes on to the next match instead of looking for "EE". After Eve the
    // search wraps past Smith, adams and Brown back to Ed.
    EXPECT_EQ(press('E'), "Ed");
    EXPECT_EQ(grid.Selected(), table->CurrentRow());

    LVFINDINFOW find{};
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = L"\u00E9m"; // ém
    // A start of -1 searches from the top. Row 3 is Émile, counted from 0 in the order given
    // above; the later searches start after row 0, and "sm" finds Smith at 5.
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 3);
    find.psz = L"sm";
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), 5);
    find.psz = L"zz";
    EXPECT_EQ(SendMessageW(grid.Handle(), LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), -1);
}

} // namespace
