#include "tests/support/WhenShown.h"
#include "winui/ConfirmBox.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

// Presses a key in the question box once it is up, as the user would.
bool AskAndPress(WPARAM key) {
    const user::WhenShown box(user::TopWindow("#32770", "Question"), [key](HWND shown) {
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : shown, WM_KEYDOWN, key, 1);
        PostMessageA(focus ? focus : shown, WM_KEYUP, key, 0xC0000001);
    });
    const bool yes = ConfirmBox(nullptr, "Do you want to save ?", "Question");
    EXPECT_TRUE(box.Taken());
    return yes;
}

TEST(ConfirmBoxTest, EnterAnswersYesTheDefault) {
    EXPECT_TRUE(AskAndPress(VK_RETURN));
}

TEST(ConfirmBoxTest, EscapeAnswersNo) {
    EXPECT_FALSE(AskAndPress(VK_ESCAPE));
}

TEST(ConfirmBoxTest, NIsNo) {
    EXPECT_FALSE(AskAndPress('N'));
}

} // namespace
