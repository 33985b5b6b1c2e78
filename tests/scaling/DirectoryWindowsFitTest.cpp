// Every window of the directory at the resolution the test runs at (cmake/wine-run-at-dpi): no text clipped,
// no control over another or out of its parent, also at the smallest size a resizable window takes.
#include "tests/support/MainWindowFixture.h"
#include "directory/search/frmSearch2.h"
#include "directory/shell/FrmAbout.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/WhenShown.h"
#include "platform/Utf16.h"
#include "winui/ChoiceListBox.h"
#include "winui/ProgressBox.h"
#include "winui/QuestionBox.h"

namespace {

using Faults = std::vector<std::string>;

// Gives null while the window is missing, hidden or QueueEmpty() does not hold, so it can be asked
// again and again until the window is ready to be measured.
HWND Shown(const char* caption) {
    HWND window = FindWindowA(nullptr, caption);
    return window && IsWindowVisible(window) && user::QueueEmpty() ? window : nullptr;
}

// Checks the window once it is up, then closes it as Escape would.
class CheckWhenShown {
public:
    // The caption pointer and the reference to faults are kept for later use, so both must outlive
    // this object. The list is written only once the window is found; until then it holds what the
    // caller put there.
    CheckWhenShown(const char* caption, Faults& faults)
        : shown_([caption] { return Shown(caption); },
                 [&faults](HWND window) {
                     // The window is measured before it is told to close. The cancel is posted,
                     // not sent, so it is handled after this callback has returned.
                     faults = LayoutFaults(window);
                     PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                 }) {}
    bool Taken() const { return shown_.Taken(); }

private:
    user::WhenShown shown_;
};

// Sizes the window as small as a user can drag it: a size far below any layout's, which its minimum holds.
void ShrinkToMinimum(winui::Form& window) {
    SetWindowPos(window.Handle(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    winui::app().ProcessMessages();
    const RECT client = window.ClientRect();
    EXPECT_EQ(client.right, window.MinClientSize().cx);
    EXPECT_EQ(client.bottom, window.MinClientSize().cy);
}

// The main window together with a search and an about window that belong to the fixture and are
// only lent to the form by pointer.
class DirectoryWindowsFitTest : public StartedMainWindowTest {
protected:
    void SetUp() override {
        StartedMainWindowTest::SetUp();
        form->SetSearchWindow(&search);
        form->SetAboutWindow(&about);
    }
    void TearDown() override {
        // The two windows are members of this class and so are destroyed before those of the base,
        // the form among them. Taking the pointers back first keeps the form from holding windows
        // that are gone.
        form->SetSearchWindow(nullptr);
        form->SetAboutWindow(nullptr);
    }
    void ShowPage(winui::TabSheet& page) {
        // Handling the waiting messages before returning lets the page change take effect before a
        // caller measures the layout.
        form->PageControl1.SetActivePage(page);
        winui::app().ProcessMessages();
    }

    Tfrm_search2 search;
    Tfrm_about about;
    // Cancels whichever of these windows is still open, so a modal dialog that no check has closed
    // cannot keep a test waiting forever.
    user::HangGuard guard{[] {
        for (const char* caption :
             {"Merge contacts", "Find duplicates", "Make a card", "About", "Synchronize settings"})
            if (HWND w = FindWindowA(nullptr, caption))
                PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    }};
};

TEST_F(DirectoryWindowsFitTest, TheMainWindowsPagesAtTheirDesignedAndTheirSmallestSize) {
    // The designed size has to come first, because the window is not enlarged again once it has
    // been shrunk.
    for (bool smallest : {false, true}) {
        if (smallest)
            ShrinkToMinimum(*form);
        ShowPage(form->tab_List);
        EXPECT_EQ(LayoutFaults(form->Handle()), Faults{}) << "List, smallest: " << smallest;
        ShowPage(form->tab_detail);
        EXPECT_EQ(LayoutFaults(form->Handle()), Faults{}) << "Detail, smallest: " << smallest;
    }
}

// Each picture drawn at the size of this resolution (16, 20, 24, 32 pixels for a 16-pixel design), not a
// picture of the design's size stretched.
TEST_F(DirectoryWindowsFitTest, TheButtonsPicturesAreDrawnAtTheSizeOfTheResolution) {
    // Only the height is compared. At 150 percent a toolbar picture designed 18 pixels high must
    // be 27, and a search window picture designed 16 high must be 24.
    const auto side = [](const winui::SpeedButton& button) { return button.GlyphSize().cy; };
    for (const winui::SpeedButton* toolbar :
         {&form->SpeedButton1, &form->SpeedButton2, &form->SpeedButton3, &form->AddCard})
        EXPECT_EQ(side(*toolbar), form->Scaled(18));
    const winui::db::DBNavigator& navigator = form->DBNavigator1;
    // The cast to a reference throws if the navigator has a child that is not a SpeedButton, so
    // such a child fails the test instead of being passed over.
    for (const winui::Control* child : navigator.Children())
        EXPECT_EQ(side(dynamic_cast<const winui::SpeedButton&>(*child)), form->Scaled(11));
    for (const winui::SpeedButton* button :
         {&search.sp_reset, &search.sp_find, &search.sp_deleteCriterai, &search.Sp_add})
        EXPECT_EQ(side(*button), search.Scaled(16));
}

TEST_F(DirectoryWindowsFitTest, TheSearchWindowAtItsDesignedAndItsSmallestSize) {
    Command(*form->Search1);
    // The search window is still open when Command returns, so it can be measured directly,
    // without a watcher. If it is not visible the test stops here, as its layout would prove
    // nothing.
    ASSERT_TRUE(IsWindowVisible(search.Handle()));
    EXPECT_EQ(LayoutFaults(search.Handle()), Faults{});
    ShrinkToMinimum(search);
    EXPECT_EQ(LayoutFaults(search.Handle()), Faults{}) << "smallest";
}

// The history's list, dropped, shows its longest search string whole.
TEST_F(DirectoryWindowsFitTest, TheDroppedSearchHistoryShowsItsLongestString) {
    const std::string longest = "(LastName='Ma*' AND FirstName='J*') OR (City='Lyon') OR (Country='France')";
    search.cmb_string.AddItem("LastName = 'A*'");
    search.cmb_string.AddItem(longest);
    Command(*form->Search1);
    SendMessageW(search.cmb_string.Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    winui::app().ProcessMessages();
    SIZE text{};
    {
        // The width depends on the font, so the combo box's own is selected for measuring. The
        // guard is declared after the device context and therefore goes first, while the context
        // still exists.
        winui::WindowDc dc(search.cmb_string.Handle());
        winui::SelectGuard font(dc.dc(), search.cmb_string.FontHandle());
        const std::wstring wide = platform::Utf16FromUtf8(longest);
        GetTextExtentPoint32W(dc.dc(), wide.c_str(), static_cast<int>(wide.size()), &text);
    }
    // GetComboBoxInfo fails unless cbSize is set beforehand. It is needed for hwndList, as the
    // dropped list is a window separate from the combo box.
    COMBOBOXINFO info{.cbSize = sizeof(COMBOBOXINFO)};
    GetComboBoxInfo(search.cmb_string.Handle(), &info);
    RECT list{};
    GetClientRect(info.hwndList, &list);
    SendMessageW(search.cmb_string.Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    // A client rectangle starts at 0, so right is the width left for text, without the list's
    // border or scroll bar.
    EXPECT_GE(list.right, text.cx);
}

TEST_F(DirectoryWindowsFitTest, TheDialogsOfTheMenus) {
    struct Case {
        const char* caption;
        winui::MenuItem* item;
    };
    PostContact({{"FirstName", "Jon"}, {"LastName", "Smith"}, {"Mail", "jon@example.com"}});
    PostContact({{"FirstName", "Jonathan"}, {"LastName", "Smith"}, {"Mail", "JON@example.com"}});
    const Case cases[] = {{"About", form->About1},
                          {"Synchronize settings", form->SyncSettings1},
                          {"Make a card", form->MakeCard1}};
    for (const Case& c : cases) {
        // Starting with an entry makes a dialog that never appears fail the comparison with an
        // empty list, instead of passing unmeasured.
        Faults faults{"not shown"};
        // The watcher has to be in place before Command, which comes back only after the dialog
        // has been closed.
        const CheckWhenShown check(c.caption, faults);
        Command(*c.item);
        EXPECT_TRUE(check.Taken()) << c.caption;
        EXPECT_EQ(faults, Faults{}) << c.caption;
    }
}

TEST_F(DirectoryWindowsFitTest, TheDuplicatesAndTheMergeWindows) {
    // The two share a last name, and their mail addresses differ only in capitals, which gives the
    // duplicates window a pair to merge.
    PostContact({{"FirstName", "Jon"}, {"LastName", "Smith"}, {"Mail", "jon@example.com"}});
    PostContact({{"FirstName", "Jonathan"}, {"LastName", "Smith"}, {"Mail", "JON@example.com"}});
    Faults duplicates{"not shown"}, merge{"not shown"};
    const user::WhenShown found(
        [] {
            // The window alone is not enough: the Merge button has to be enabled too, as the next
            // step clicks it.
            HWND window = Shown("Find duplicates");
            HWND button = window ? FindWindowExA(window, nullptr, "Button", "&Merge...") : nullptr;
            return button && IsWindowEnabled(button) ? window : nullptr;
        },
        [&](HWND window) {
            duplicates = LayoutFaults(window);
            // Posted, so that this callback ends before the click opens the merge window; a sent
            // click would return only after that window had closed.
            PostMessageW(FindWindowExA(window, nullptr, "Button", "&Merge..."), BM_CLICK, 0, 0);
        });
    const CheckWhenShown merged("Merge contacts", merge);
    // Closes the duplicates window last: the merge window must have been measured and be gone
    // again, and the duplicates window be ready. Cancelling earlier could end the run before the
    // merge window was seen.
    const user::OnceTimer close(
        USER_TIMER_MINIMUM,
        [&] { return merged.Taken() && !Shown("Merge contacts") && Shown("Find duplicates"); },
        [] { PostMessageW(FindWindowA(nullptr, "Find duplicates"), WM_COMMAND, IDCANCEL, 0); });
    Command(*form->FindDuplicates1);
    // Without this the windows were closed in some other way, and the two lists would not tell of
    // a full run.
    ASSERT_TRUE(close.Acted());
    EXPECT_EQ(duplicates, Faults{});
    EXPECT_EQ(merge, Faults{});
}

// The question, choice and progress windows every part of the program asks through.
TEST_F(DirectoryWindowsFitTest, TheQuestionChoiceAndProgressWindows) {
    Faults question{"not shown"}, choice{"not shown"}, progress{"not shown"};
    {
        // Each box has its own block, so its watcher is gone before the next box opens.
        const CheckWhenShown check("Import contacts", question);
        bool forAll = false;
        winui::QuestionBox(form->Handle(),
                           "This contact is already in the directory:\n    Jon Smith\n\nThe file has:\n    "
                           "Jonathan Smith\n\nUpdate it, add the file's as a new contact, or skip it?",
                           "Import contacts", {"&Update", "&Add as new", "&Skip", "Cancel import"},
                           "Do the same for the &rest of this import", forAll);
    }
    {
        const CheckWhenShown check("Import columns", choice);
        std::vector<int> chosen{0, 1};
        winui::ChoiceListBox(form->Handle(), "Import columns",
                             "Say where each column of the file goes, or leave it out.", {"Name", "E-mail"},
                             {"(leave out)", "LastName", "Mail"}, chosen);
    }
    {
        winui::ProgressBox box(form->Handle(), "Synchronizing", "Sending 3 of 120 contacts...", 0);
        // This watcher only measures and posts no cancel, since the progress box goes away at the
        // end of the block.
        const user::WhenShown shown([] { return Shown("Synchronizing"); },
                                    [&](HWND window) { progress = LayoutFaults(window); });
        // The progress box does not wait for an answer, so the test handles messages itself until
        // the watcher has acted. If the box never shows, the guard ends the loop and progress
        // still holds "not shown".
        while (!shown.Taken() && !guard.Fired()) {
            WaitMessage();
            winui::app().ProcessMessages();
        }
    }
    EXPECT_EQ(question, Faults{});
    EXPECT_EQ(choice, Faults{});
    EXPECT_EQ(progress, Faults{});
}

} // namespace
