/*
 * Drives the card's window and checks what a user would see of it: picture, popup menu, about
 * page, links and keys. Each test has a freshly shown form and a recording seam, whose log tells
 * what the form asked to open or save. Some tests send messages straight to a window, while others
 * use real keys and mouse and therefore bring the form to the foreground first. Expected texts and
 * pixels come from the sample's description and picture file, so that the card's generated tables
 * are checked against their source.
 */
#include "GuideTables.h"
#include "KeyboardWalk.h"
#include "RecordingSeam.h"
#include "tests/viewer/CardPopup.h"
#include "tests/support/UserInput.h"
#include "card/CardBitmap.h"
#include "card/CardDescription.h"
#include "viewer/Data.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "winui/Tooltip.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {

// The card texts as the sample's description gives them: the oracle, apart from the generated header.
std::string SampleText(std::string_view name) {
    // Binary mode hands the parser the line ends as they are in the file.
    std::ifstream in(VNTR_SAMPLE_CARD, std::ios::binary);
    const CardDescription card = ParseCardDescription(in, "sample");
    // Names and texts run in parallel: the index of a name is the index of its text.
    for (std::size_t i = 0; i < CardTextNames.size(); ++i)
        if (CardTextNames[i] == name)
            return card.Texts[i];
    // Fails the test without ending it; the caller goes on with an empty text.
    ADD_FAILURE() << "no card text " << name;
    return {};
}

SIZE ClientSize(const winui::Control& control) {
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    const RECT r = control.ClientRect();
    return {r.right, r.bottom};
}

// A label's text measured afresh in the label's own font, as the about page must size itself.
SIZE TextSize(winui::Label& label) {
    // A device context starts with the system font, so the label's font has to be selected before
    // measuring.
    HDC dc = GetDC(label.Handle());
    HGDIOBJ previous = SelectObject(dc, label.FontHandle());
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT fills in the rectangle and draws nothing.
    DrawTextA(dc, label.Caption().c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    // The earlier font goes back before the release, so that the label's font is not left selected
    // in the context.
    SelectObject(dc, previous);
    ReleaseDC(label.Handle(), dc);
    return {r.right, r.bottom};
}

class FrmViewerTest : public ::testing::Test {
protected:
    // Runs once, before the first form of the suite is constructed.
    static void SetUpTestSuite() { winui::app().Initialize(); }
    FrmViewerTest() {
        form.Show();
        winui::app().ProcessMessages();
    }

    // The leading :: picks the helper in CardPopup.h; without it the name would find this member,
    // which does not take a form.
    std::string ShownCaption(winui::MenuItem& item) { return ::ShownCaption(form, item); }
    // Built afresh at each call, so the state is that of the items now.
    UINT ShownState(winui::MenuItem& item) {
        winui::UniqueMenu menu = form.PopupMenu1.Build(false);
        return GetMenuState(menu.Get(), item.Id(), MF_BYCOMMAND);
    }
    // Sent, not posted: the command has been handled by the time this returns, and the caller can
    // check its effect on the next line.
    void Choose(winui::MenuItem& item) { SendMessageA(form.Handle(), WM_COMMAND, item.Id(), 0); }
    // Goes to the given window whatever lies over it, with coordinates in that window's own client
    // area. Tests that care what a user would hit ask WindowAt first.
    void ClickOn(HWND hwnd, int x, int y) {
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The visible window of the form that lies on top at a point of its client area (the form
    // itself where no child does). Other programs' windows do not count, as they may be on top.
    HWND WindowAt(int x, int y) {
        return ChildWindowFromPointEx(form.Handle(), POINT{x, y}, CWP_SKIPINVISIBLE);
    }
    // Index i holds Label i + 1; the expected tops in the sizing test rely on that.
    std::array<winui::Label*, 8> Labels() {
        return {&form.Label1, &form.Label2, &form.Label3, &form.Label4,
                &form.Label5, &form.Label6, &form.Label7, &form.Label8};
    }
    // Both signs must agree: the menu item checked and the picture hidden.
    bool OnAboutPage() { return form.About1.Checked() && !form.Image1.Visible(); }

    // Declared before the form, so it is in place when the form is constructed and outlives it.
    winui::RecordingSeam seam;
    TFrm_Visit form;
};

TEST_F(FrmViewerTest, StartsAsTheCardOfItsOwner) {
    EXPECT_EQ(form.Text(), SampleText("CardOwner"));
    EXPECT_EQ(winui::app().Title(), SampleText("CardOwner"));
    const SIZE client = ClientSize(form);
    EXPECT_EQ(client.cx, 394);
    EXPECT_EQ(client.cy, 173);
    EXPECT_TRUE(form.Image1.Visible());
    EXPECT_FALSE(form.Memo1.Visible());
    EXPECT_EQ(form.Image1.Hint(), "Right click for a Menu...");
    // The hint must also have reached the tooltip, not just the picture's property.
    EXPECT_EQ(form.Hints().TextOf(form.Image1.Handle()), "Right click for a Menu...");
    // The picture lies over the about page's labels.
    EXPECT_EQ(WindowAt(form.Label3.Left() + 5, form.Label3.Top() + 5), form.Image1.Handle());
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(FrmViewerTest, MenuCarriesTheCardsAddressesAndItsDesignedStates) {
    const std::string mail = SampleText("CardMail"), web = SampleText("CardWeb");
    // With an empty address the caption checks below would pass without showing one.
    ASSERT_FALSE(mail.empty());
    EXPECT_EQ(ShownCaption(form.Mailto1), "&Mail to  " + mail);
    EXPECT_EQ(ShownCaption(form.Visit1), "&Visit " + web);
    EXPECT_EQ(ShownCaption(form.About1), "&About...");
    EXPECT_EQ(ShownCaption(form.Cop1), "&Copy");
    EXPECT_EQ(ShownCaption(form.SaveVCard1), "&Save as vCard...");
    EXPECT_EQ(ShownCaption(form.Close1), "C&lose");
    EXPECT_EQ(ShownState(form.Mailto1) & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(ShownState(form.About1) & MF_CHECKED, 0u);

    winui::UniqueMenu menu = form.PopupMenu1.Build(false);
    // In menu order; 0 stands for a separator.
    const UINT expected[] = {form.About1.Id(), 0, form.Cop1.Id(), form.Mailto1.Id(), form.Visit1.Id(),
                             form.SaveVCard1.Id(), 0, form.Close1.Id()};
    // Stops here on another count, as the loop asks for positions 0 to 7.
    ASSERT_EQ(GetMenuItemCount(menu.Get()), 8);
    for (int i = 0; i < 8; ++i) {
        if (expected[i] == 0)
            EXPECT_TRUE(GetMenuState(menu.Get(), i, MF_BYPOSITION) & MF_SEPARATOR) << i;
        else
            EXPECT_EQ(GetMenuItemID(menu.Get(), i), expected[i]) << i;
    }
}

TEST_F(FrmViewerTest, MenuLinksOpenTheCardsAddressesThroughTheShell) {
    Choose(form.Mailto1);
    Choose(form.Visit1);
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Open: mailto:" + SampleText("CardMail"),
                                                    "Open: " + SampleText("CardWeb")}));
}

// The card and its about page walked by Tab and by each access key with real input.
TEST_F(FrmViewerTest, TheCardWorksFromTheKeyboard) {
    using Findings = std::vector<std::string>;
    // The card comes first, then the about page, which is still open after the loop; choosing
    // About once more then returns to the card.
    for (bool about : {false, true}) {
        SCOPED_TRACE(about ? "about page" : "card");
        if (about)
            Choose(form.About1);
        ASSERT_EQ(OnAboutPage(), about);
        EXPECT_EQ(keyboard::SharedAccessKeys(form), Findings{});
        EXPECT_EQ(keyboard::NotReachedByTab(form.Handle()), Findings{});
        EXPECT_EQ(keyboard::DeadAccessKeys(form), Findings{});
    }
    EXPECT_EQ(keyboard::SharedMenuKeys(form.PopupMenu1), Findings{});
    // The card's menu comes from the keyboard too.
    Choose(form.About1);
    bool shown = false;
    // Closes the menu as soon as it shows, since its own message loop would otherwise hold up the
    // key call below. The guard ends a menu that stays open.
    const user::WhenShown menu(user::MenuShown, [&](HWND) {
        shown = true;
        EndMenu();
    });
    const user::HangGuard guard(EndMenu);
    SetForegroundWindow(form.Handle());
    user::Keys({VK_SHIFT, VK_F10});
    EXPECT_TRUE(shown);
}

// Enter and Escape take the about page back to the card; Escape on the card closes it.
TEST_F(FrmViewerTest, EnterAndEscapeLeaveTheAboutPageAndEscapeClosesTheCard) {
    SetForegroundWindow(form.Handle());
    // Each key starts from a newly opened about page. The form must stay visible, so the key that
    // leaves the page must not close the card as well.
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        Choose(form.About1);
        ASSERT_TRUE(OnAboutPage());
        user::Keys({key});
        EXPECT_FALSE(OnAboutPage()) << key;
        EXPECT_TRUE(form.Visible());
    }
    user::Keys({VK_ESCAPE});
    EXPECT_FALSE(form.Visible());
}

// The user guide's table of the card's menu names every item; the addresses shown in two are the card's own.
TEST_F(FrmViewerTest, TheUserGuideTablesNameEveryMenuItem) {
    // Cuts a caption off where an address begins, so "&Visit " followed by the address becomes
    // "&Visit ", which the guide can name for any card. An empty address is passed over because it
    // would be found at position 0 and erase the whole caption.
    const auto shown = [](const winui::MenuItem& item) {
        std::string caption = item.Caption();
        for (const std::string& address : {SampleText("CardMail"), SampleText("CardWeb")})
            if (const std::size_t at = caption.find(address); !address.empty() && at != std::string::npos)
                caption.erase(at);
        return caption;
    };
    EXPECT_EQ(guide::MissingItems(form.PopupMenu1, guide::TableText(VNTR_USER_GUIDE), shown),
              std::vector<std::string>{});
}

// The save dialog opens in the user's documents with the owner's name filled in.
TEST_F(FrmViewerTest, SaveAsVCardSuggestsTheOwnersNameInTheDocuments) {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string saved = std::string(temp) + "viewer-suggestion-test.vcf";
    // Set before the command, as the form asks for the file name while handling it.
    seam.AnswerChooseFile(saved);
    Choose(form.SaveVCard1);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{"ChooseSaveFile: Save as vCard"});
    // The file name is appended directly, so the folder has to end with its separator.
    EXPECT_EQ(seam.SaveSuggestion(), winui::DocumentsFolder() + "Helena Marsh.vcf");
    // Removes the saved card and, by succeeding, shows that it was written to the chosen path.
    EXPECT_TRUE(DeleteFileA(saved.c_str()));
}

TEST_F(FrmViewerTest, AboutPageIsSizedFromTheLabelTextsEveryTime) {
    // Measured before the page opens: the page must be as wide as the widest text plus 5 and as
    // high as all the text heights together plus 35.
    int widest = 0, heights = 0;
    for (winui::Label* label : Labels()) {
        const SIZE text = TextSize(*label);
        widest = std::max(widest, static_cast<int>(text.cx));
        heights += text.cy;
    }
    // Down the page the labels run 8, 1, 3, 4, 5, 6, 2, 7, not in the order of their numbers.
    const int tops[] = {24, 112, 48, 64, 80, 96, 144, 0}; // Label1 .. Label8
    // Repeated so that a size or position that builds up from one opening to the next shows.
    for (int round = 0; round < 3; ++round) {
        Choose(form.About1);
        ASSERT_TRUE(OnAboutPage()) << round;
        const SIZE client = ClientSize(form);
        EXPECT_EQ(client.cx, widest + 5) << round;
        EXPECT_EQ(client.cy, heights + 35) << round;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(Labels()[i]->Left(), 0) << "Label" << i + 1;
            EXPECT_EQ(Labels()[i]->Top(), tops[i]) << "Label" << i + 1;
            EXPECT_EQ(Labels()[i]->Width(), client.cx) << "Label" << i + 1;
        }
        // The same command switches back, and the window must return to the picture's 394 by 173.
        Choose(form.About1);
        EXPECT_FALSE(form.About1.Checked());
        EXPECT_TRUE(form.Image1.Visible());
        EXPECT_EQ(ClientSize(form).cx, 394);
        EXPECT_EQ(ClientSize(form).cy, 173);
    }
    // MF_UNCHECKED is 0, so this also demands that the item is not greyed.
    EXPECT_TRUE(ShownState(form.About1) == MF_UNCHECKED);
}

TEST_F(FrmViewerTest, ClicksOnTheBackgroundOrAPlainLabelReturnToTheCard) {
    Choose(form.About1);
    ASSERT_TRUE(OnAboutPage());
    // Between Label2 (ending at row 125 or so) and Label7 (at 144) only the window itself lies.
    const int gapRow = form.Label2.Top() + form.Label2.Height() + 2;
    // Without a free row between the two labels the click below would land on a label.
    ASSERT_LT(gapRow, form.Label7.Top());
    ASSERT_EQ(WindowAt(10, gapRow), form.Handle());
    ClickOn(form.Handle(), 10, gapRow);
    EXPECT_FALSE(form.About1.Checked());
    EXPECT_TRUE(form.Image1.Visible());

    // Labels 2 and 5 are left out: they are links, and a click on them stays on the page.
    for (winui::Label* label :
         {&form.Label1, &form.Label3, &form.Label4, &form.Label6, &form.Label7, &form.Label8}) {
        Choose(form.About1);
        ASSERT_TRUE(OnAboutPage());
        // The label's position is in the form's coordinates here, while the click below counts
        // from the label's own corner.
        ASSERT_EQ(WindowAt(label->Width() / 2, label->Top() + 2), label->Handle()) << label->Caption();
        ClickOn(label->Handle(), label->Width() / 2, 2);
        EXPECT_FALSE(form.About1.Checked()) << label->Caption();
        EXPECT_TRUE(form.Image1.Visible()) << label->Caption();
    }
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(FrmViewerTest, LinksOfTheAboutPageOpenTheirOwnTextAndStayOnThePage) {
    Choose(form.About1);
    ClickOn(form.Label5.Handle(), 5, 2);
    ClickOn(form.Label2.Handle(), 5, 2);
    EXPECT_TRUE(OnAboutPage());
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Open: mailto:" + form.Label5.Caption(),
                                                    "Open: " + form.Label2.Caption()}));
    // The link is the about page's own address, not that of the card's owner.
    EXPECT_NE(seam.Log()[0], "Open: mailto:" + SampleText("CardMail"));
}

// With real keys on the about page: Tab goes down the page from link to link, and Enter or Space opens the one
// with the focus as a click does; the page stays. On the card, under the picture, Tab reaches no link.
TEST_F(FrmViewerTest, TabReachesTheAboutPageLinksAndEnterOrSpaceOpensThem) {
    SetForegroundWindow(form.Handle());
    // Keys go to the foreground window, so the test waits until that is the form.
    ASSERT_TRUE(user::SettleUntil([&] { return GetForegroundWindow() == form.Handle(); }));
    user::Keys({VK_TAB});
    EXPECT_FALSE(form.Label2.Focused() || form.Label5.Focused());
    Choose(form.About1);
    for (WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
        // Emptied for each key, so the log's size counts the links opened with this key.
        seam.Clear();
        // Label5 stands above Label2 (rows 80 and 112), so it comes first. In the second round Tab
        // must go from Label2 round to Label5 again.
        const std::array<winui::LinkLabel*, 2> downThePage{&form.Label5, &form.Label2};
        for (std::size_t opened = 1; opened <= downThePage.size(); ++opened) {
            user::Keys({VK_TAB});
            // Real input arrives some time after it is sent, so focus and log are waited for.
            ASSERT_TRUE(user::SettleUntil([&] { return downThePage[opened - 1]->Focused(); })) << key;
            user::Keys({key});
            ASSERT_TRUE(user::SettleUntil([&] { return seam.Log().size() == opened; })) << key;
        }
        EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Open: mailto:" + form.Label5.Caption(),
                                                        "Open: " + form.Label2.Caption()}))
            << key;
        EXPECT_TRUE(OnAboutPage());
    }
}

// With the real mouse: a press that slips off a link, or onto one, is no click at all.
TEST_F(FrmViewerTest, APressAndReleaseOnDifferentPartsOfTheAboutPageDoNothing) {
    Choose(form.About1);
    SetForegroundWindow(form.Handle());
    const int gapRow = form.Label2.Top() + form.Label2.Height() + 2;
    const HWND link = form.Label5.Handle();
    const int linkMiddle = form.Label5.Width() / 2;
    // Once from the background onto the link, then from the link to the background; neither may
    // open the link or leave the page.
    user::Drag(form.Handle(), {10, gapRow}, link, {linkMiddle, 5});
    user::Drag(link, {linkMiddle, 5}, form.Handle(), {10, gapRow});
    EXPECT_TRUE(OnAboutPage());
    // The first entry is read just when the check fails, and then there is one.
    EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
    // A full click at the same points does act, which shows that the drags met places that
    // respond.
    user::Click(link, linkMiddle, 5);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{"Open: mailto:" + form.Label5.Caption()});
    user::Click(form.Handle(), 10, gapRow);
    EXPECT_FALSE(OnAboutPage());
}

TEST_F(FrmViewerTest, OnlyTheLinksShowTheHandCursor) {
    Choose(form.About1);
    const HCURSOR hand = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    for (winui::Label* label : Labels()) {
        // Cleared for each label, so a hand left by the one before cannot count.
        SetCursor(nullptr);
        // Asks the label for its cursor as a mouse move over its client area would, without moving
        // the mouse.
        SendMessageA(label->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(label->Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const bool link = label == &form.Label2 || label == &form.Label5;
        EXPECT_EQ(GetCursor() == hand, link) << label->Caption();
    }
}

TEST_F(FrmViewerTest, LeftClickOnTheCardDoesNothing) {
    ASSERT_EQ(WindowAt(100, 100), form.Image1.Handle());
    ClickOn(form.Image1.Handle(), 100, 100);
    EXPECT_FALSE(form.About1.Checked());
    EXPECT_TRUE(form.Image1.Visible());
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(FrmViewerTest, RightClickOnThePictureOpensThePopupMenu) {
    // Stops if the menu had to be ended, since nothing was chosen then.
    ASSERT_TRUE(ChooseFromPopup(form, 1)); // About...
    EXPECT_TRUE(OnAboutPage());
}

TEST_F(FrmViewerTest, CloseEndsTheProgramWhenTheCardIsTheMainWindow) {
    // Closing has to end the program here, which the form's role as main window decides.
    winui::app().SetMainForm(&form);
    Choose(form.Close1);
    // The window is destroyed, not just hidden.
    EXPECT_EQ(form.Handle(), nullptr);
    MSG msg;
    // Taking WM_QUIT out of the queue also keeps it from the message loops of later tests.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The form goes away with the test, so the application must not keep its address.
    winui::app().SetMainForm(nullptr);
}

TEST_F(FrmViewerTest, PictureIsPaintedOnACanvasOfTheDesignedSizeAsTheRunsCutIntoRows) {
    winui::Canvas& canvas = form.Image1.Canvas();
    EXPECT_EQ(canvas.Width(), 513);
    EXPECT_EQ(canvas.Height(), 347);

    std::vector<COLORREF> stream;
    // The table holds pairs of run length and colour. They are unrolled into one stream of pixels
    // until 394 * 173 = 68162 are there; the last run may go beyond that, and a lone value at the
    // end is left out.
    for (std::size_t k = 0; k + 1 < CardPictureLength && stream.size() < 394 * 173; k += 2)
        stream.insert(stream.end(), static_cast<std::size_t>(CardPicture[k]),
                      static_cast<COLORREF>(CardPicture[k + 1]));
    ASSERT_GE(stream.size(), 394u * 173u);
    const CardBitmap picture = ReadCardBitmap(VNTR_SAMPLE_PICTURE);
    for (int y = 0; y < 173; ++y) {
        for (int x = 0; x < 394; ++x) {
            const COLORREF painted = canvas.Pixel(x, y);
            // Runs carry on over the end of a row: pixel 394 of the stream is the first of row 1.
            ASSERT_EQ(painted, stream[static_cast<std::size_t>(y) * 394 + x]) << x << "," << y;
            ASSERT_EQ(painted, picture.at(x, y)) << x << "," << y;
        }
    }
    // Beyond the picture the canvas keeps what it was made with.
    EXPECT_EQ(canvas.Pixel(394, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(512, 346), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(0, 173), RGB(255, 255, 255));
}

TEST_F(FrmViewerTest, WindowShowsThePaintedPicture) {
    // Read from the screen: out of the way of the windows of tests running beside this one.
    SetWindowPos(form.Handle(), HWND_TOPMOST, 1024 - form.Width(), 768 - form.Height(), 0, 0, SWP_NOSIZE);
    // Paints what is pending now, so that the pixels read below are current.
    UpdateWindow(form.Handle());
    HDC dc = GetDC(form.Image1.Handle());
    const CardBitmap picture = ReadCardBitmap(VNTR_SAMPLE_PICTURE);
    // Counted, so a wrong picture gives one failure and not one for each of its pixels.
    int wrong = 0;
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 394; ++x)
            wrong += GetPixel(dc, x, y) != picture.at(x, y);
    ReleaseDC(form.Image1.Handle(), dc);
    EXPECT_EQ(wrong, 0);
}

} // namespace
