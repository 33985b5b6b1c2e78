/*
 * Answers a modal question box from a timer, because ConfirmBox does not return before the box
 * closes: AskAndPress sets the key and the timer, and the callback runs inside the box's message
 * loop.
 */
#include "winui/ConfirmBox.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

// Presses a key in the question box once it is up, as the user would.
WPARAM keyToPress = 0;

void CALLBACK PressKeyInBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA("#32770", "Question");
    // Not up yet: the timer keeps running and looks again.
    if (!box)
        return;
    KillTimer(nullptr, id);
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, WM_KEYDOWN, keyToPress, 1);
    PostMessageA(focus ? focus : box, WM_KEYUP, keyToPress, 0xC0000001);
}

bool AskAndPress(WPARAM key) {
    keyToPress = key;
    SetTimer(nullptr, 0, 50, PressKeyInBox);
    return ConfirmBox(nullptr, "Do you want to save ?", "Question");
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
