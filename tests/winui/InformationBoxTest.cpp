/*
 * Shows the information box for real and checks its text and icon. The call blocks, so
 * ReadAndClose works while the box is up, leaves what it read in `shown` and posts the command
 * that ends it.
 */
#include "tests/support/WhenShown.h"
#include "winui/Seam.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// What the real box showed, read once it is up; then Enter closes it as the user would.
struct Shown {
    bool found = false;
    HICON icon = nullptr;
    std::string text;
};
Shown shown;

BOOL CALLBACK ReadPart(HWND part, LPARAM) {
    char text[256] = "";
    GetWindowTextA(part, text, sizeof text);
    if ((GetWindowLongA(part, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        shown.icon = reinterpret_cast<HICON>(SendMessageA(part, STM_GETICON, 0, 0));
    else if (shown.text.empty() && text[0] && GetDlgCtrlID(part) != IDOK)
        shown.text = text;
    return TRUE;
}

void ReadAndClose(HWND box) {
    shown.found = true;
    EnumChildWindows(box, ReadPart, 0);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(InformationBoxTest, CarriesTheInformationIcon) {
    const user::WhenShown box(user::TopWindow("#32770", "Version"), ReadAndClose);
    winui::seam().ShowInformation(nullptr, "No Version resource available.", "Version");
    ASSERT_TRUE(shown.found);
    EXPECT_EQ(shown.text, "No Version resource available.");
    // LoadIconA gives the same shared handle for a system icon each time, so comparing handles is
    // enough.
    EXPECT_EQ(shown.icon, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_INFORMATION)));
}

} // namespace
