/*
 * Works modal boxes from inside their own message loops and checks what the calls give back.
 * Answer gets a box to show and an action to do in it; the action runs while the showing call is
 * still blocked, so it has to end in something that closes the box. Keys and the frame's close are
 * posted, while button clicks and selections are sent.
 */
#include "tests/support/WhenShown.h"
#include "winui/ChoiceListBox.h"
#include "winui/Form.h"
#include "winui/QuestionBox.h"
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace winui;

namespace {

// Shows a box with `show` and, once it is up, does what the user does in it; what the box gave back.
template <typename Show> auto Answer(const char* caption, std::function<void(HWND)> act, Show show) {
    // Set up before `show` is called, because that call does not return until the box has closed.
    const user::WhenShown up(user::TopWindow(nullptr, caption), std::move(act));
    const auto answer = show();
    EXPECT_TRUE(up.Taken()) << caption;
    return answer;
}

HWND Child(HWND box, const char* className, const char* text) {
    return FindWindowExA(box, nullptr, className, text);
}

// Posted to the control with the focus, as typed keys would be, so that the box's own loop meets
// them; without a focus in this thread the box itself gets them.
void PressKey(HWND box, WPARAM key) {
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now going up, with a repeat count of 1.
    PostMessageA(focus ? focus : box, WM_KEYUP, key, 0xC0000001);
}

void Enter(HWND box) {
    PressKey(box, VK_RETURN);
}
void Escape(HWND box) {
    PressKey(box, VK_ESCAPE);
}
void CloseByTheFrame(HWND box) {
    PostMessageA(box, WM_CLOSE, 0, 0);
}
void ClickCancel(HWND box) {
    // FindWindowExA compares the whole text, so a caption with an access key must be passed with
    // its '&'.
    SendMessageA(Child(box, "BUTTON", "Cancel"), BM_CLICK, 0, 0);
}

TEST(DialogKeysTest, EnterChoosesTheFirstButtonAndEscapeGivesUp) {
    bool checked = false;
    const auto question = [&] {
        return QuestionBox(nullptr, "Go on?", "Question test", {"&Yes", "&No", "Cancel"}, "", checked);
    };
    // The result is the button's place in the list: Enter gives 0 for "&Yes", Escape 2 for
    // "Cancel".
    EXPECT_EQ(Answer("Question test", Enter, question), 0);
    EXPECT_EQ(Answer("Question test", Escape, question), 2);
    std::vector<int> chosen = {0};
    const auto columns = [&] {
        return ChoiceListBox(nullptr, "Columns test", "", {"A"}, {"x", "y"}, chosen);
    };
    EXPECT_TRUE(Answer("Columns test", Enter, columns));
    EXPECT_FALSE(Answer("Columns test", Escape, columns));
}

TEST(QuestionBoxTest, TheButtonClickedAndTheCheckBoxComeBack) {
    bool checked = false;
    const auto clickForAllAndAddAsNew = [](HWND box) {
        HWND check = Child(box, "BUTTON", "for all");
        ASSERT_TRUE(check);
        // The check box comes first, since the click on the button ends the box.
        SendMessageA(check, BM_CLICK, 0, 0);
        SendMessageA(Child(box, "BUTTON", "&Add as new"), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(Answer("Question test", clickForAllAndAddAsNew,
                     [&] {
                         return QuestionBox(nullptr, "Already there:\n    Ann Lee", "Question test",
                                            {"&Update", "&Add as new", "&Skip"}, "for all", checked);
                     }),
              1);
    EXPECT_TRUE(checked);

    // Closed by its frame: the last button.
    const auto question = [&] {
        return QuestionBox(nullptr, "Go on?", "Question test", {"&Yes", "&No", "Cancel"}, "", checked);
    };
    EXPECT_EQ(Answer("Question test", CloseByTheFrame, question), 2);
}

TEST(ChoiceListBoxTest, ALineSelectedTakesTheChoicePicked) {
    const auto pickTheThirdForTheSecondLine = [](HWND box) {
        HWND list = FindWindowExA(box, nullptr, WC_LISTVIEWA, nullptr);
        HWND combo = FindWindowExA(box, nullptr, "COMBOBOX", nullptr);
        ASSERT_TRUE(list && combo);
        // The user clicks the second line, then picks the third choice.
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0); // the line's choice shows
        SendMessageA(combo, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notice that a user's pick would cause is
        // sent by hand.
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        SendMessageA(Child(box, "BUTTON", "OK"), BM_CLICK, 0, 0);
    };
    std::vector<int> chosen = {1, 0, 1};
    EXPECT_TRUE(Answer("Columns test", pickTheThirdForTheSecondLine, [&] {
        return ChoiceListBox(nullptr, "Columns test", "Which field each column goes to.",
                             {"First Name", "Birthday", "Last Name"}, {"(left out)", "FirstName", "LastName"},
                             chosen);
    }));
    // Only the selected line changed, from 0 to 2; its neighbours keep their 1.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));

    EXPECT_FALSE(Answer("Columns test", ClickCancel, [&] {
        return ChoiceListBox(nullptr, "Columns test", "", {"A"}, {"x", "y"}, chosen);
    }));
    // A cancelled box leaves the caller's choices as the first run left them.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));
}

} // namespace
