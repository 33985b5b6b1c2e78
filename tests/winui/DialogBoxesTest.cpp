/*
 * Drives the question, choice-list and progress boxes through real windows and messages. A modal
 * box holds its caller in its own message loop, so a test first arms a timer with WhenShown and
 * then opens the box; the loop dispatches the timer, which finds the box by caption and runs the
 * test's action inside it. Caption and action sit in two globals, so one action can be pending at
 * a time. The progress box hands control back to its caller, so its tests call Step themselves
 * between short sleeps.
 */
#include "winui/ChoiceListBox.h"
#include "winui/Form.h"
#include "winui/ProgressBox.h"
#include "winui/QuestionBox.h"
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace winui;

namespace {

// What the user does once a box is up, run from a timer of the box's own modal loop.
void (*userAction)(HWND box) = nullptr;
// The pointer is kept, not a copy of the text, so the caption must live until the box is found, as
// string literals do.
const char* boxCaption = nullptr;

// Ticks until a window with the caption is visible, so a box that is slow to open is simply tried
// again 50 ms later.
void CALLBACK ActInBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA(nullptr, boxCaption);
    if (!box || !IsWindowVisible(box))
        return;
    // Stopped before the action runs, so that messages handled during the action cannot start it a
    // second time.
    KillTimer(nullptr, id);
    userAction(box);
}

void WhenShown(const char* caption, void (*action)(HWND box)) {
    boxCaption = caption;
    userAction = action;
    // Without a window the system picks the timer id itself; ActInBox gets it as `id` and needs it
    // for KillTimer.
    SetTimer(nullptr, 0, 50, ActInBox);
}

// The text must match the whole caption, with its & where the button has one.
HWND Child(HWND box, const char* className, const char* text) {
    return FindWindowExA(box, nullptr, className, text);
}

// Posts the key instead of sending it, so that it passes through the box's message loop, where
// Enter and Escape can be turned into a choice. The focus is read inside the timer callback, on
// the box's own thread.
void PressKey(HWND box, WPARAM key) {
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, WM_KEYDOWN, key, 1);
    PostMessageA(focus ? focus : box, WM_KEYUP, key, 0xC0000001);
}

TEST(DialogKeysTest, EnterChoosesTheFirstButtonAndEscapeGivesUp) {
    bool checked = false;
    WhenShown("Question test", [](HWND box) { PressKey(box, VK_RETURN); });
    EXPECT_EQ(QuestionBox(nullptr, "Go on?", "Question test", {"&Yes", "&No", "Cancel"}, "", checked), 0);
    WhenShown("Question test", [](HWND box) { PressKey(box, VK_ESCAPE); });
    // Escape answers with the last button's index, 2 of 0 to 2, just as closing the frame does in
    // the next test.
    EXPECT_EQ(QuestionBox(nullptr, "Go on?", "Question test", {"&Yes", "&No", "Cancel"}, "", checked), 2);
    std::vector<int> chosen = {0};
    WhenShown("Columns test", [](HWND box) { PressKey(box, VK_RETURN); });
    EXPECT_TRUE(ChoiceListBox(nullptr, "Columns test", "", {"A"}, {"x", "y"}, chosen));
    WhenShown("Columns test", [](HWND box) { PressKey(box, VK_ESCAPE); });
    EXPECT_FALSE(ChoiceListBox(nullptr, "Columns test", "", {"A"}, {"x", "y"}, chosen));
}

TEST(QuestionBoxTest, TheButtonClickedAndTheCheckBoxComeBack) {
    WhenShown("Question test", [](HWND box) {
        HWND check = Child(box, "BUTTON", "for all");
        ASSERT_TRUE(check);
        // Sent, so the check box has changed before the next click closes the box.
        SendMessageA(check, BM_CLICK, 0, 0);
        SendMessageA(Child(box, "BUTTON", "&Add as new"), BM_CLICK, 0, 0);
    });
    bool checked = false;
    // The middle button is used because its index, 1, cannot be confused with the answer of Enter
    // (0) or Escape (2).
    EXPECT_EQ(QuestionBox(nullptr, "Already there:\n    Ann Lee", "Question test", {"&Update", "&Add as new", "&Skip"},
                          "for all", checked),
              1);
    EXPECT_TRUE(checked);

    // Closed by its frame: the last button.
    WhenShown("Question test", [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(QuestionBox(nullptr, "Go on?", "Question test", {"&Yes", "&No", "Cancel"}, "", checked), 2);
}

TEST(ChoiceListBoxTest, ALineSelectedTakesTheChoicePicked) {
    WhenShown("Columns test", [](HWND box) {
        HWND list = FindWindowExA(box, nullptr, WC_LISTVIEWA, nullptr);
        HWND combo = FindWindowExA(box, nullptr, "COMBOBOX", nullptr);
        ASSERT_TRUE(list && combo);
        // The user clicks the second line, then picks the third choice.
        LVITEMA item{};
        // stateMask names the bits to change and state gives their new values; the 1 passed with
        // the message is the row.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0); // the line's choice shows
        SendMessageA(combo, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no notification of its own, so the one a user's pick would cause is
        // sent by hand.
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        SendMessageA(Child(box, "BUTTON", "OK"), BM_CLICK, 0, 0);
    });
    std::vector<int> chosen = {1, 0, 1};
    EXPECT_TRUE(ChoiceListBox(nullptr, "Columns test", "Which field each column goes to.",
                              {"First Name", "Birthday", "Last Name"}, {"(left out)", "FirstName", "LastName"},
                              chosen));
    // Only entry 1 moves, from 0 to 2; the entries of the lines not selected stay at 1.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));

    WhenShown("Columns test", [](HWND box) { SendMessageA(Child(box, "BUTTON", "Cancel"), BM_CLICK, 0, 0); });
    EXPECT_FALSE(ChoiceListBox(nullptr, "Columns test", "", {"A"}, {"x", "y"}, chosen));
    // Cancel leaves the caller's choices exactly as they were.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));
}

TEST(ProgressBoxTest, ShownOnlyAfterItsDelayAndCancelStopsTheWork) {
    Form owner({.caption = "owner", .bounds = {0, 0, 200, 100}});
    owner.Show();
    {
        ProgressBox quick(owner.Handle(), "Progress test", "Working...");
        Sleep(40);
        EXPECT_TRUE(quick.Step(1, 10));
        EXPECT_FALSE(quick.Shown()); // not half a second yet
    }
    ProgressBox slow(owner.Handle(), "Progress test", "Working...", 0);
    Sleep(40);
    EXPECT_TRUE(slow.Step(5, 10));
    ASSERT_TRUE(slow.Shown());
    EXPECT_TRUE(IsWindowVisible(slow.Handle()));
    EXPECT_FALSE(IsWindowEnabled(owner.Handle())); // the work owns the window meanwhile
    // Step 5 of 10 reads as 500, so the bar holds a scaled position and not the raw step.
    EXPECT_EQ(SendMessageA(FindWindowExA(slow.Handle(), nullptr, PROGRESS_CLASSA, nullptr), PBM_GETPOS, 0, 0), 500);
    // Posted, so the click waits in the queue until the next Step lets it through and reports the
    // cancel by returning false.
    PostMessageA(slow.CancelButton(), BM_CLICK, 0, 0);
    Sleep(40);
    EXPECT_FALSE(slow.Step(6, 10));
    EXPECT_TRUE(slow.Cancelled());
}

TEST(ProgressBoxTest, GivesTheOwnerBack) {
    Form owner({.caption = "owner", .bounds = {0, 0, 200, 100}});
    owner.Show();
    {
        ProgressBox box(owner.Handle(), "Progress test", "Working...", 0);
        box.DisableCancel();
        Sleep(40);
        box.Step(1, 2);
        EXPECT_FALSE(IsWindowEnabled(box.CancelButton()));
    }
    // The box is gone at the end of the inner block, and with it the hold on the owner.
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

} // namespace
