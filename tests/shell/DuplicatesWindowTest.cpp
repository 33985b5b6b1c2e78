// Contacts > Find duplicates... driven by real key strokes and clicks: the groups found, one unticked, one merged
// with another value chosen, one merge cancelled, Merge all; then Save and a new start of the program.
#include "tests/support/MainWindowFixture.h"
#include "directory/exchange/ContactTable.h"
#include "directory/shell/FrmDuplicates.h"
#include "tests/support/ListViewText.h"
#include "tests/support/UserInput.h"
#include "tests/support/WhenShown.h"
#include <algorithm>

namespace {

using exchange::Contact;
using F = exchange::ContactField;
using Log = std::vector<std::string>;

HWND ListOf(HWND window) {
    return FindWindowExA(window, nullptr, "SysListView32", nullptr);
}

// FindWindowA also finds windows that are hidden, so visibility is asked separately; null until
// then lets the watchers below use the result as their condition.
HWND Shown(const char* caption) {
    HWND window = FindWindowA(nullptr, caption);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The duplicates window once its search has ended (Merge... is enabled then).
HWND SearchDone() {
    HWND window = Shown("Find duplicates");
    HWND merge = window ? FindWindowExA(window, nullptr, "Button", "&Merge...") : nullptr;
    // An enabled button alone is not enough: the queue has to be empty too, so that no step starts
    // while keys of the step before are still waiting.
    return merge && IsWindowEnabled(merge) && user::QueueEmpty() ? window : nullptr;
}

class DuplicatesWindowTest : public StartedMainWindowTest {
protected:
    // Two pairs and one contact that matches nobody. Jon and Jonathan share a mail address but for
    // its case, Ann and ANN a name and a company but for case and accent. Posting order matters:
    // the contact posted first is the one a merge keeps.
    void PostPeople() {
        PostContact({{"FirstName", "Jon"}, {"LastName", "Smith"}, {"Mail", "jon@example.com"}, {"Phone", "020 7946 0958"}});
        PostContact({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Company", "Café Nord"}});
        PostContact({{"FirstName", "Jonathan"}, {"LastName", "Smith"}, {"Mail", "JON@example.com"}, {"City", "Leeds"}});
        PostContact({{"FirstName", "ANN"}, {"LastName", "LEE"}, {"Company", "Cafe Nord"}, {"City", "Oslo"}});
        PostContact({{"FirstName", "Max"}, {"LastName", "Ernst"}});
        // Folds the five inserts into the table, so that ChangeCount later counts the merge alone.
        Table().MergeChangeLog();
    }
    std::vector<Contact> Contacts() {
        // Held until the return, this gives the rows in the order they were posted; by last name,
        // Ernst would come before the Smiths and the expected lists below would not fit.
        exchange::StoredOrder all(Table());
        const exchange::TableFields fields(Table());
        std::vector<Contact> out;
        for (int row = 0; row < Table().RecordCount(); ++row)
            out.push_back(exchange::ContactOfRow(Table(), fields, row));
        return out;
    }
    // Ends whatever is still up when a step never came.
    user::HangGuard guard{[] {
        for (const char* caption : {"Merge contacts", "Find duplicates"})
            if (HWND w = FindWindowA(nullptr, caption))
                PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    }};
};

// Fields not named stay as a new Contact has them, so comparing whole contacts also catches a
// value that turned up where none belongs.
Contact Person(std::initializer_list<std::pair<F, const char*>> values) {
    Contact c;
    for (const auto& [f, text] : values)
        c[f] = text;
    return c;
}

TEST_F(DuplicatesWindowTest, UntickMergeWithAnotherValueCancelOneSaveAndStartAgain) {
    PostPeople();
    // The mail group first (strongest), then the name group: untick that one, merge the first.
    std::vector<std::string> groups, fields;
    std::string status;
    const user::WhenShown found(SearchDone, [&](HWND window) {
        status = dynamic_cast<TFrmDuplicates&>(*winui::Control::FromHandle(window)).Lbl_Status.Caption();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                groups.push_back(ListViewText(ListOf(window), row, column));
        PressKeys({VK_DOWN});
        PressKeys({VK_SPACE});
        PressKeys({VK_UP});
        PressKeys({VK_MENU, 'M'});
    });
    // The first field that differs is selected: the first name. The other one is taken.
    const user::WhenShown merge(
        [] { return user::QueueEmpty() ? Shown("Merge contacts") : nullptr; },
        [&](HWND window) {
            PressKeys({VK_MENU, 'K'}); // Keep:
            PressKeys({VK_DOWN});
            // Row 1 is the first name. Read after the choice, its columns give the field, the
            // values of both contacts and the value to be kept, which has to be the second one
            // now.
            for (int column = 0; column < 4; ++column)
                fields.push_back(ListViewText(ListOf(window), 1, column));
            PressKeys({VK_RETURN});
        });
    // Then the other group's merge window, something chosen, and Escape.
    const user::OnceTimer again(
        USER_TIMER_MINIMUM, [&] { return merge.Taken() && !Shown("Merge contacts") && SearchDone(); },
        [&] { PressKeys({VK_MENU, 'M'}); });
    // The second merge window has the caption of the first, so this step waits until again has
    // acted; otherwise it could cancel the first merge. The steps run in turn this way although
    // all of them are waiting at the same time.
    const user::OnceTimer cancel(
        USER_TIMER_MINIMUM, [&] { return again.Acted() && user::QueueEmpty() && Shown("Merge contacts"); },
        [&] {
            // Something is chosen first, so that Escape has a choice to drop: Ann and ANN must
            // both come out as they were posted.
            PressKeys({VK_TAB});
            PressKeys({VK_DOWN});
            PressKeys({VK_ESCAPE});
        });
    // Merge all with nothing ticked any more, then Escape closes the window.
    const user::OnceTimer close(
        USER_TIMER_MINIMUM, [&] { return cancel.Acted() && !Shown("Merge contacts") && SearchDone(); },
        [&] {
            // The group left is the one unticked at the start, so Alt+A brings just the message
            // that the log shows, and Escape reaches the duplicates window.
            PressKeys({VK_MENU, 'A'});
            PressKeys({VK_ESCAPE});
        });
    // The command returns after the duplicates window has closed, so the watchers must stand
    // before it is given and their results can be checked right after it.
    Command(*form->FindDuplicates1);
    ASSERT_TRUE(close.Acted());
    ASSERT_FALSE(guard.Fired());
    EXPECT_EQ(seam.Log(), (Log{"Message: No group is ticked."}));
    EXPECT_EQ(status, "2 groups found.");
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "Jon Smith <jon@example.com>  |  Jonathan Smith <JON@example.com>",
                          "Same mail address; Short form of the first name",
                          "Ann Lee, Café Nord  |  ANN LEE, Cafe Nord", "Same name and company"}));
    EXPECT_EQ(fields, (std::vector<std::string>{"FirstName *", "Jon", "Jonathan", "Jonathan"}));

    // The first contact's own values win, here its spelling of the mail address and its phone; the
    // second adds the city the first lacks. Jonathan is there because it was chosen.
    const Contact merged = Person({{F::FirstName, "Jonathan"}, {F::LastName, "Smith"}, {F::Mail, "jon@example.com"},
                                   {F::Phone, "020 7946 0958"}, {F::City, "Leeds"}});
    const std::vector<Contact> after = {
        merged, Person({{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::Company, "Café Nord"}}),
        Person({{F::FirstName, "ANN"}, {F::LastName, "LEE"}, {F::Company, "Cafe Nord"}, {F::City, "Oslo"}}),
        Person({{F::FirstName, "Max"}, {F::LastName, "Ernst"}})};
    EXPECT_EQ(Contacts(), after);
    EXPECT_EQ(Table().ChangeCount(), 2); // the merged contact, the one deleted

    Command(*form->Save1);
    Restart();
    EXPECT_EQ(Contacts(), after);
}

TEST_F(DuplicatesWindowTest, AClickUnticksAndMergeAllMergesTheTickedAfterOneQuestion) {
    PostPeople();
    seam.AnswerConfirm(true);
    const user::WhenShown found(SearchDone, [&](HWND window) {
        auto& duplicates = dynamic_cast<TFrmDuplicates&>(*winui::Control::FromHandle(window));
        const RECT box = duplicates.Lst_Groups.CheckBoxRect(0);
        user::Click(duplicates.Lst_Groups.Handle(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        EXPECT_FALSE(duplicates.Ticked(0));
        PressKeys({VK_MENU, 'A'});
        PressKeys({VK_ESCAPE});
    });
    Command(*form->FindDuplicates1);
    ASSERT_TRUE(found.Taken());
    EXPECT_FALSE(guard.Fired());
    EXPECT_EQ(seam.Log(), (Log{"Confirm: Merge 1 group? 1 contact will be deleted, each group kept as its first "
                               "contact with the values the others add."}));
    // Five contacts less one: ANN goes into Ann, who keeps the company as Café Nord and gains
    // Oslo. Jon and Jonathan both stay, as their group was unticked.
    const std::vector<Contact> all = Contacts();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0][F::FirstName], "Jon");
    EXPECT_EQ(all[1], Person({{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::Company, "Café Nord"}, {F::City, "Oslo"}}));
    EXPECT_EQ(all[2][F::FirstName], "Jonathan");
}

} // namespace
