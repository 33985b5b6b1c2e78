// The card window of a private person (tests/viewer/private-card.txt): no company, no title, '&'
// in both addresses, and an accent in the owner's name.
#include "RecordingSeam.h"
#include "tests/support/CardFields.h"
#include "tests/viewer/CardPopup.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "winui/Clipboard.h"
#include <gtest/gtest.h>

namespace {

class PrivateCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { winui::app().Initialize(); }
    PrivateCardTest() {
        form.Show();
        winui::app().ProcessMessages();
    }

    const CardDescription card = Description(VNTR_PRIVATE_CARD);
    // Declared ahead of the form, so the seam is in place before the window is built and is
    // destroyed after it.
    winui::RecordingSeam seam;
    TFrm_Visit form;
};

TEST_F(PrivateCardTest, CopyGivesEightLinesWithTheEmptyOnesInTheirPlaces) {
    ASSERT_EQ(card.Texts[1], "") << "the fixture has no company";
    ASSERT_EQ(card.Texts[2], "") << "the fixture has no title";
    // Known text goes in first, so a Copy that did nothing would leave "before" on the clipboard
    // and fail the comparison.
    winui::SetClipboardText(form.Handle(), "before");
    ASSERT_TRUE(ChooseFromPopup(form, 2)); // About..., then Copy
    const std::string copied = winui::ClipboardText(form.Handle());
    EXPECT_EQ(copied, CardLinesText(card));
    EXPECT_EQ(card.Texts[0], "Tomás Jerrold");
    EXPECT_EQ(form.Text(), card.Texts[0]);
    // The prefix is a line break, the name and two more breaks. size() counts bytes: in UTF-8 the
    // name takes 14 for its 13 characters, so 2 + 14 + 4 = 20 bytes are compared.
    EXPECT_EQ(copied.substr(0, 2 + card.Texts[0].size() + 4), "\r\n" + card.Texts[0] + "\r\n\r\n");
}

TEST_F(PrivateCardTest, AmpersandsInTheAddressesShowAsWrittenAndReachTheShellAsTheyAre) {
    const std::string& mail = card.Texts[6];
    const std::string& web = card.Texts[7];
    ASSERT_NE(web.find('&'), std::string::npos);
    // In a caption a single '&' marks the mnemonic and "&&" draws one '&', so the address has its
    // own doubled while the leading one stays single.
    EXPECT_EQ(ShownCaption(form, form.Mailto1), "&Mail to  tom&&jerry@example.net");
    EXPECT_EQ(ShownCaption(form, form.Visit1), "&Visit http://cards.example.net/show?card=1&&id=2");
    ASSERT_TRUE(ChooseFromPopup(form, 3)); // About..., Copy, Mail to
    ASSERT_TRUE(ChooseFromPopup(form, 4)); // ..., Visit
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Open: mailto:" + mail, "Open: " + web}));
}

} // namespace
