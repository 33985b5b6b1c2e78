/*
 * These tests drive a real about window with window messages and key presses and check its layout,
 * its two links and how it closes. Each test gets a fresh window and a seam that logs what the
 * window asks to have opened, so a link counts as opened when its "Open: " line stands in the log.
 * The keyboard tests first bring the window to the front, and then wait after each key until its
 * effect is seen. The focus test compares pixels copied from the labels instead.
 */
#include "directory/shell/AboutBanner.h"
#include "directory/shell/FrmAbout.h"
#include "directory/shell/MakerLinks.h"
#include "RecordingSeam.h"
#include "tests/support/UserInput.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdint>

namespace {

// SendMessageA returns only once the control has handled the message, so a test can check the log
// directly after a click. The mouse pointer itself does not move.
void Click(winui::Control& control) {
    SendMessageA(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The pixels a control shows on the screen now, once it has painted.
std::vector<std::uint32_t> Shown(const winui::Control& control) {
    // Painting is normally put off until the queue is empty. This forces any pending paint now, so
    // that the copy does not hold the look from before the last focus change.
    UpdateWindow(control.Handle());
    const RECT r = control.ClientRect();
    HDC screen = GetDC(control.Handle());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // first.
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel the rows need no padding, so width times height values hold the picture
    // exactly: 400 by 20 gives 8000.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.right) * r.bottom);
    GetDIBits(memory, bitmap, 0, r.bottom, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control.Handle(), screen);
    return pixels;
}

class AboutTest : public testing::Test {
protected:
    // Declared before the window, so it is constructed first and destroyed last.
    winui::RecordingSeam seam;
    Tfrm_about about;
};

TEST_F(AboutTest, IsMadeHiddenAsAFixedDialogOfItsDesignedSize) {
    EXPECT_FALSE(IsWindowVisible(about.Handle()));
    EXPECT_EQ(about.Text(), "About");
    RECT client = about.ClientRect();
    // As designed, or wider where the headline in the system's font needs it.
    EXPECT_GE(client.right, 408);
    EXPECT_EQ(client.bottom, 241);
    LONG style = GetWindowLongA(about.Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(about.Panel2.Height(), 81);
    // Panel1 starts where Panel2 ends, and 81 + 160 fills the client height of 241.
    EXPECT_EQ(about.Panel1.Top(), 81);
    EXPECT_EQ(about.Panel1.Height(), 160);
}

TEST_F(AboutTest, EveryLabelSpansTheWindowAtItsDesignedTop) {
    const std::pair<winui::Label*, int> labels[] = {{&about.Label1, 8},
                                                    {&about.Label2, 40},
                                                    {&about.Label3, 64},
                                                    {&about.Label4, 88},
                                                    {&about.Label5, 112}};
    for (const auto& [label, top] : labels) {
        EXPECT_EQ(label->Left(), 0) << label->Caption();
        EXPECT_EQ(label->Top(), top) << label->Caption();
        // Measured against the real client width, not 408, because the headline may have made the
        // window wider.
        EXPECT_EQ(label->Width(), about.ClientRect().right) << label->Caption();
    }
    EXPECT_EQ(about.Label3.Caption(), maker::kWebAddress);
    EXPECT_EQ(about.Label5.Caption(), maker::kMailAddress);
}

TEST_F(AboutTest, TheBannerIsA256ColourBitmapOf273By73) {
    // LR_CREATEDIBSECTION keeps the colour depth of the resource. Without it the bitmap would take
    // the depth of the screen and the check for 8 bits would say nothing about the resource.
    HANDLE image = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT_BANNER), IMAGE_BITMAP, 0,
                              0, LR_CREATEDIBSECTION);
    ASSERT_NE(image, nullptr);
    BITMAP bm{};
    GetObjectA(image, sizeof bm, &bm);
    DeleteObject(image);
    EXPECT_EQ(bm.bmWidth, 273);
    EXPECT_EQ(bm.bmHeight, 73);
    EXPECT_EQ(bm.bmBitsPixel, 8);
}

TEST_F(AboutTest, TheLinksOpenWhatTheySayAndTheWindowStaysOpen) {
    about.Show();
    Click(about.Label3);
    Click(about.Label5);
    // The whole log is compared, so the order counts and nothing else may have been opened. The
    // mail label shows the bare address; "mailto:" is added on opening.
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{std::string("Open: ") + maker::kWebAddress,
                                                    std::string("Open: mailto:") + maker::kMailAddress}));
    EXPECT_TRUE(IsWindowVisible(about.Handle()));
}

// As a link in a dialog: the window opens with no link chosen (Enter closes it), Tab goes from link to link,
// and Enter or Space opens the one with the focus, as a click does.
TEST_F(AboutTest, TabReachesEachLinkAndEnterOrSpaceOpensItAsAClickDoes) {
    about.Show();
    SetForegroundWindow(about.Handle());
    ASSERT_TRUE(user::SettleUntil([&] { return GetForegroundWindow() == about.Handle(); }));
    EXPECT_EQ(GetFocus(), about.Handle());
    // The second round starts with the focus still on Label5, so its first Tab must also wrap
    // round from the last link to the first.
    for (WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
        seam.Clear();
        const std::array<winui::LinkLabel*, 2> links{&about.Label3, &about.Label5};
        for (std::size_t opened = 1; opened <= links.size(); ++opened) {
            user::Keys({VK_TAB});
            ASSERT_TRUE(user::SettleUntil([&] { return links[opened - 1]->Focused(); })) << key;
            user::Keys({key});
            ASSERT_TRUE(user::SettleUntil([&] { return seam.Log().size() == opened; })) << key;
        }
        EXPECT_EQ(seam.Log(), (std::vector<std::string>{std::string("Open: ") + maker::kWebAddress,
                                                        std::string("Open: mailto:") + maker::kMailAddress}))
            << key;
        EXPECT_TRUE(IsWindowVisible(about.Handle()));
    }
}

// The link with the focus shows it round its text; the other one does not.
TEST_F(AboutTest, TheFocusedLinkShowsTheFocus) {
    about.Show();
    SetForegroundWindow(about.Handle());
    ASSERT_TRUE(user::SettleUntil([&] { return GetForegroundWindow() == about.Handle(); }));
    // Taken before either link has the focus; these are the pictures a link must return to once
    // the focus has left it.
    const std::vector<std::uint32_t> web = Shown(about.Label3), mail = Shown(about.Label5);
    user::Keys({VK_TAB});
    ASSERT_TRUE(user::SettleUntil([&] { return about.Label3.Focused(); }));
    EXPECT_NE(Shown(about.Label3), web);
    EXPECT_EQ(Shown(about.Label5), mail);
    user::Keys({VK_TAB});
    ASSERT_TRUE(user::SettleUntil([&] { return about.Label5.Focused(); }));
    EXPECT_EQ(Shown(about.Label3), web);
    EXPECT_NE(Shown(about.Label5), mail);
}

TEST_F(AboutTest, OtherPartsDoNothingWhenClicked) {
    about.Show();
    for (winui::Control* part : std::initializer_list<winui::Control*>{
             &about.Label1, &about.Label2, &about.Label4, &about.Image1, &about.Panel1, &about.Panel2})
        Click(*part);
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_TRUE(IsWindowVisible(about.Handle()));
}

TEST_F(AboutTest, TheCloseBoxEndsTheModalShowAndHidesTheSameWindow) {
    for (int time = 0; time < 2; ++time) {
        // ShowModal does not return before the window closes, so the close message is posted
        // beforehand and waits in the queue for the modal loop. The second round shows that the
        // same window can be shown and closed again.
        PostMessageA(about.Handle(), WM_CLOSE, 0, 0);
        about.ShowModal();
        EXPECT_FALSE(IsWindowVisible(about.Handle()));
        EXPECT_EQ(about.Label1.Width(), about.ClientRect().right);
    }
}

} // namespace
