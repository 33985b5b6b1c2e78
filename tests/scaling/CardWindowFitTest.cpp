// The card's window at the resolution the test runs at (cmake/wine-run-at-dpi): its picture fills the window
// at that resolution, and its about page's texts fit, none over another.
#include "card/PictureDecoder.h"
#include "tests/support/LayoutFaults.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include <gtest/gtest.h>

namespace {

using Faults = std::vector<std::string>;

class CardWindowFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { winui::app().Initialize(); }
    CardWindowFitTest() {
        form.Show();
        winui::app().ProcessMessages();
    }

    TFrm_Visit form;
};

TEST_F(CardWindowFitTest, ThePictureIsScaledToTheScreensResolution) {
    const RECT client = form.ClientRect();
    EXPECT_EQ(client.right, form.Scaled(cardfile::CardPictureWidth));
    EXPECT_EQ(client.bottom, form.Scaled(cardfile::CardPictureHeight));
    EXPECT_EQ(LayoutFaults(form.Handle()), Faults{});
}

TEST_F(CardWindowFitTest, TheAboutPagesTextsFit) {
    SendMessageW(form.Handle(), WM_COMMAND, form.About1.Id(), 0);
    winui::app().ProcessMessages();
    ASSERT_TRUE(form.About1.Checked());
    EXPECT_EQ(LayoutFaults(form.Handle()), Faults{});
}

} // namespace
