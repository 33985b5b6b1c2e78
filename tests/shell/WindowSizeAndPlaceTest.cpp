#include "tests/support/MainWindowFixture.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const char* const kUserKey = "Software\\ZezadodezeVantoro\\VantoroDir";

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

} // namespace

// The main window comes back where the user left it, at its size, maximized if it was.
TEST_F(MainWindowTest, TheMainWindowComesBackWhereAndHowItWasClosed) {
    Start();
    const RECT moved{40, 30, 40 + 640, 30 + 500};
    SetWindowPos(form->Handle(), nullptr, moved.left, moved.top, 640, 500, SWP_NOZORDER);
    Command(*form->Exit1);
    ASSERT_EQ(form->Handle(), nullptr);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    Restart();
    EXPECT_TRUE(Same(WindowRect(form->Handle()), moved));
    EXPECT_FALSE(IsZoomed(form->Handle()));

    ShowWindow(form->Handle(), SW_MAXIMIZE);
    Command(*form->Exit1);
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    Restart();
    EXPECT_TRUE(IsZoomed(form->Handle()));
    ShowWindow(form->Handle(), SW_RESTORE);
    EXPECT_TRUE(Same(WindowRect(form->Handle()), moved)) << "restored to where it was before maximized";
}

// Maximized, the navigator's buttons keep the size they have in the window as designed, side by side from the
// left, instead of spreading over the whole width.
TEST_F(MainWindowTest, TheNavigatorsButtonsKeepTheirSizeInAWideWindow) {
    Start();
    const auto widths = [&] {
        std::vector<int> all;
        for (int i = 0; i < winui::db::kNavButtonCount; ++i)
            if (const auto& b = form->DBNavigator1.Button(static_cast<winui::db::NavButton>(i)); b.Visible())
                all.push_back(b.Width());
        return all;
    };
    const std::vector<int> designed = widths();
    const int widest = *std::max_element(designed.begin(), designed.end());
    ShowWindow(form->Handle(), SW_MAXIMIZE);
    ASSERT_GT(form->Width(), 900);
    for (int width : widths()) {
        EXPECT_LE(width, widest);
        EXPECT_GE(width, widest - 1);
    }
    int right = 0;
    for (int i = 0; i < winui::db::kNavButtonCount; ++i)
        if (const auto& b = form->DBNavigator1.Button(static_cast<winui::db::NavButton>(i)); b.Visible()) {
            EXPECT_EQ(b.Left(), right) << "button " << i;
            right = b.Left() + b.Width();
        }
}

// A place on a screen that is gone (here far right of the only one) puts the window on the screen there is,
// whole and at its size.
TEST_F(MainWindowTest, AWindowWhoseScreenIsGoneComesBackOnTheScreenThereIs) {
    const std::int32_t kept[5] = {5000, 4000, 5000 + 600, 4000 + 450, 0};
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "MainWindow", 0, REG_BINARY, reinterpret_cast<const BYTE*>(kept), sizeof kept);
    RegCloseKey(key);
    Start();
    const RECT r = WindowRect(form->Handle());
    MONITORINFO screen{.cbSize = sizeof screen};
    GetMonitorInfoW(MonitorFromWindow(form->Handle(), MONITOR_DEFAULTTOPRIMARY), &screen);
    RECT inside{};
    IntersectRect(&inside, &r, &screen.rcWork);
    EXPECT_TRUE(Same(inside, r)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 450);
}
