// Every window of the directory walked from the keyboard with real input: Tab reaches each control, each
// access key reaches its control, and no two captions of a window share one.
#include "KeyboardWalk.h"
#include "directory/duplicates/GroupMerge.h"
#include "directory/search/frmSearch2.h"
#include "directory/shell/FrmAbout.h"
#include "directory/shell/FrmDuplicates.h"
#include "directory/shell/FrmMakeCard.h"
#include "directory/shell/FrmMergeContacts.h"
#include "directory/shell/FrmSyncSettings.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/UserInput.h"
#include "winui/ChoiceListBox.h"
#include "winui/ProgressBox.h"
#include "winui/QuestionBox.h"

using namespace winui;
using Findings = std::vector<std::string>;

namespace {

class KeyboardWalkTest : public StartedMainWindowTest {
protected:
    // The two Duponts differ in the accent of the first name, which is enough alike to give the
    // duplicates window its one group. The search window is owned here; the form is just told of
    // it.
    void SetUp() override {
        StartedMainWindowTest::SetUp();
        PostContact({{"LastName", "Dupont"}, {"FirstName", "Émile"}, {"Mail", "emile@example.fr"}});
        PostContact({{"LastName", "Dupont"}, {"FirstName", "Emile"}, {"Phone", "+33 1 42 00 00 00"}});
        search = std::make_unique<Tfrm_search2>();
        form->SetSearchWindow(search.get());
    }
    void TearDown() override {
        // The form has to forget the search window before that is destroyed, or it would keep a
        // pointer to a window that is gone.
        form->SetSearchWindow(nullptr);
        search.reset();
    }
    // The whole walk of a window that is up and in front.
    static void ExpectWholeFromTheKeyboard(Form& window) {
        // Names the window in any failure, as the same three checks serve them all. Comparing with
        // an empty list makes a failure print the controls or keys found.
        SCOPED_TRACE(window.Text());
        EXPECT_EQ(keyboard::SharedAccessKeys(window), Findings{});
        EXPECT_EQ(keyboard::NotReachedByTab(window.Handle()), Findings{});
        EXPECT_EQ(keyboard::DeadAccessKeys(window), Findings{});
    }
    // The same for a modal window, from inside its loop once it is up; then Escape closes it.
    static bool WalkWhenShown(const char* caption, const std::function<void()>& show) {
        // The watcher must exist before show runs, for a modal box does not return until it is
        // closed. The walk therefore happens inside show, Escape ends it, and Taken tells whether
        // the window came up at all.
        const user::WhenShown walk(user::TopWindow(nullptr, caption), [](HWND shown) {
            ExpectWholeFromTheKeyboard(*Control::FromHandle(shown)->AsForm());
            user::SendKeys({VK_ESCAPE});
        });
        show();
        return walk.Taken();
    }

    std::unique_ptr<Tfrm_search2> search;
};

TEST_F(KeyboardWalkTest, TheMainWindowOnBothPages) {
    ExpectWholeFromTheKeyboard(*form);
    EXPECT_EQ(keyboard::SharedMenuKeys(form->MainMenu1), Findings{});
    EXPECT_EQ(keyboard::SharedMenuKeys(form->PopupMenu1), Findings{});
    // Tab stops at controls of the visible page, so the second page needs a walk of its own.
    form->PageControl1.SetActivePage(form->tab_detail);
    EXPECT_EQ(keyboard::NotReachedByTab(form->Handle()), Findings{});
    // Ctrl+Tab turns the pages from wherever the focus is on them.
    form->DBEdt_city->SetFocus();
    // With two pages, List first and Detail second, both turns here go round an end: forward from
    // the last page to the first, backward from the first to the last.
    user::Keys({VK_CONTROL, VK_TAB});
    EXPECT_EQ(form->PageControl1.ActivePage(), &form->tab_List);
    form->DBGrid1.SetFocus();
    user::Keys({VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_EQ(form->PageControl1.ActivePage(), &form->tab_detail);
}

TEST_F(KeyboardWalkTest, TheSearchAndAboutWindows) {
    Command(*form->Search1);
    ExpectWholeFromTheKeyboard(*search);
    search->Hide();
    Tfrm_about about;
    about.Show();
    ExpectWholeFromTheKeyboard(about);
}

TEST_F(KeyboardWalkTest, TheSyncSettingsAndCardMakerWindows) {
    TFrmSyncSettings settings(form->Handle(), "Software\\ZezadodezeVantoro\\VantoroDir\\KeyboardWalkTest");
    settings.Show();
    ExpectWholeFromTheKeyboard(settings);
    settings.Hide();
    std::array<std::string, 14> fields{};
    fields[CardFieldIndex("LastName")] = "Dupont";
    TFrm_MakeCard maker(fields, VNTR_TEMPLATE);
    maker.Show();
    ExpectWholeFromTheKeyboard(maker);
}

TEST_F(KeyboardWalkTest, TheDuplicatesAndMergeWindows) {
    TFrmDuplicates duplicates(form->Handle(), *ContactData);
    duplicates.Show();
    // The search goes on after Show, and Merge... stays disabled until it ends; Tab would pass
    // over a disabled button.
    ASSERT_TRUE(user::SettleUntil([&] { return !duplicates.Searching(); }));
    ASSERT_EQ(duplicates.GroupCount(), 1u);
    ExpectWholeFromTheKeyboard(duplicates);
    duplicates.Hide();
    exchange::Contact first, second;
    // Equal last names and different first names leave the merge window a difference to choose
    // from.
    first[exchange::ContactField::LastName] = second[exchange::ContactField::LastName] = "Dupont";
    first[exchange::ContactField::FirstName] = "Émile";
    second[exchange::ContactField::FirstName] = "Emile";
    TFrmMergeContacts merge(form->Handle(), duplicates::GroupMerge({first, second}));
    merge.Show();
    ExpectWholeFromTheKeyboard(merge);
}

TEST_F(KeyboardWalkTest, TheQuestionListAndProgressBoxes) {
    // The import's question about a contact already there.
    bool checked = false;
    EXPECT_TRUE(WalkWhenShown("Import contacts", [&] {
        QuestionBox(form->Handle(), "This contact is already in the directory.", "Import contacts",
                    {"&Update", "&Add as new", "&Skip", "Cancel import"}, "Do the same for the &rest of this import",
                    checked);
    }));
    std::vector<int> chosen{0, 1};
    EXPECT_TRUE(WalkWhenShown("Import contacts", [&] {
        ChoiceListBox(form->Handle(), "Import contacts", "The columns:", {"Name", "Town"}, {"LastName", "City"},
                      chosen);
    }));
    ProgressBox progress(form->Handle(), "Export contacts", "Writing...", 0);
    ASSERT_TRUE(progress.Shown());
    // The progress box does not hold its caller as the two boxes above do, so it can be walked
    // directly.
    ExpectWholeFromTheKeyboard(*Control::FromHandle(progress.Handle())->AsForm());
}

} // namespace
