/*
 * Checks the basic window controls by building each on a real, visible form, driving it with
 * messages or simulated input, and reading back its state, its events or its pixels. The fixture
 * gives every test a fresh form. Callbacks append to a string, a list or a counter, so both the
 * order and the number of events can be compared. Menus and dropped lists run their own message
 * handling, so the steps for them are registered before the menu is opened and run while it is up.
 * The later hint tests depend on where the pointer was before, and therefore park it on the bare
 * form first.
 */
#include "RecordingSeam.h"
#include "tests/support/UserInput.h"
#include "winui/Application.h"
#include "winui/ComboBox.h"
#include "winui/Edit.h"
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/Memo.h"
#include "winui/Menu.h"
#include "winui/PageControl.h"
#include "winui/Picture.h"
#include "winui/Toggle.h"
#include "winui/Tooltip.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    // The members are already built when this body runs, so the form exists here. Controls made in
    // the tests are added to a form that is already showing.
    ControlsTest() { form.Show(); }

    RecordingSeam seam;
    Form form{{.caption = "Controls", .bounds = {0, 0, 500, 400}}};
};

TEST_F(ControlsTest, LabelSizesItselfToItsTextAndFont) {
    // A width and height of 0 are given on purpose: the label works out its own size, and only its
    // left and top count.
    Label label(form, {.bounds = {10, 10, 0, 0}, .caption = "Name"});
    int small = label.Width();
    label.SetCaption("A much longer name");
    EXPECT_GT(label.Width(), small);
    EXPECT_EQ(label.Left(), 10);
    int height = label.Height();
    // A font change must measure the text again, just as a caption change does; the larger size
    // shows in the height.
    label.SetFont({.face = "Arial", .size = 20, .bold = true, .color = RGB(200, 0, 0)});
    EXPECT_GT(label.Height(), height);
    EXPECT_EQ(label.FontColor(), RGB(200, 0, 0));
    LOGFONTA lf{};
    GetObjectA(label.FontHandle(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

// Real presses and releases: the system routes them to the window under the pointer, or to the
// one that holds the mouse.
TEST_F(ControlsTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    // Each handler appends its own word, so a click delivered twice, or to both the control and
    // the form, shows up as extra text.
    std::string clicked;
    form.OnClick = [&] { clicked += "form "; };
    Label link(form, {.bounds = {10, 10, 0, 0}, .caption = "mail", .onClick = [&] { clicked += "link "; }});
    Picture picture(form, {.bounds = {200, 10, 60, 40}, .onClick = [&] { clicked += "picture "; }});
    // This label has no click handler, and a click on it is expected to count as one on the form.
    Label plain(form, {.bounds = {10, 100, 0, 0}, .caption = "plain text"});
    SetForegroundWindow(form.Handle());
    const HWND f = form.Handle(), l = link.Handle(), p = picture.Handle();
    struct Case {
        HWND pressOn;
        HWND releaseOn;
        const char* clicks;
    };
    // Press target, release target, expected clicks. A press and release on the same control gives
    // one click; any pair that differs gives none, not even for the form when it is one of the
    // two.
    const Case cases[] = {
        {l, l, "link "}, {p, p, "picture "}, {f, f, "form "}, {plain.Handle(), plain.Handle(), "form "},
        {f, l, ""},      {l, f, ""},         {f, p, ""},      {p, f, ""},
        {l, p, ""},      {p, l, ""},
    };
    for (const Case& c : cases) {
        clicked.clear();
        user::Drag(c.pressOn, {3, 3}, c.releaseOn, {3, 3});
        EXPECT_EQ(clicked, c.clicks) << "pressed on " << c.pressOn << ", released on " << c.releaseOn;
    }
    // Out and back in while the button is down still clicks, as a button does.
    clicked.clear();
    // The pointer goes from the link to the bare form and back with the button held. What counts
    // is where the release happens, not where the pointer went between.
    user::MoveTo(l, 3, 3);
    user::Press();
    user::MoveTo(f, 150, 150);
    user::MoveTo(l, 3, 3);
    user::Release();
    EXPECT_EQ(clicked, "link ");
}

TEST_F(ControlsTest, CentredLabelDrawsItsTextInTheMiddle) {
    Label label(form, {.bounds = {0, 0, 200, 20},
                       .caption = "I",
                       .font = Font{.face = "Arial", .size = 12},
                       .alignment = TextAlign::Center,
                       .autoSize = false,
                       .color = RGB(255, 255, 255)});
    // Paints the label now, since the pixels are read straight from its window below.
    UpdateWindow(label.Handle());
    HDC dc = GetDC(label.Handle());
    // Scans columns from left to right for the first pixel that is not white. The break leaves
    // only the inner loop; the outer one ends because firstInk is no longer negative. If nothing
    // was drawn it stays -1 and the lower bound fails.
    int firstInk = -1;
    for (int x = 0; x < 200 && firstInk < 0; ++x)
        for (int y = 0; y < 20; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                firstInk = x;
                break;
            }
    ReleaseDC(label.Handle(), dc);
    // The middle of a 200 pixel label is 100, and "I" is narrow, so its left edge must lie between
    // 91 and 109. Text aligned left would start near 0.
    EXPECT_GT(firstInk, 90);
    EXPECT_LT(firstInk, 110);
}

TEST_F(ControlsTest, EditLimitsWhatIsTypedAndReportsChanges) {
    // Five characters are sent against a limit of 3: "abc" goes in, "d" and "e" are refused. The
    // change count is only a lower bound, one for each accepted character.
    Edit edit(form, {.bounds = {10, 10, 100, 21}, .maxLength = 3});
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    for (char c : std::string("abcde"))
        SendMessageA(edit.Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_TRUE(edit.Modified());
    EXPECT_GE(changes, 3);
}

TEST_F(ControlsTest, FocusEventsFollowTheFocus) {
    Edit first(form, {.bounds = {10, 10, 100, 21}});
    Edit second(form, {.bounds = {10, 40, 100, 21}});
    // The order matters here: the first editor's exit must come before the second one's enter.
    std::vector<std::string> events;
    first.OnEnter = [&] { events.push_back("enter first"); };
    first.OnExit = [&] { events.push_back("exit first"); };
    second.OnEnter = [&] { events.push_back("enter second"); };
    SetForegroundWindow(form.Handle());
    first.SetFocus();
    second.SetFocus();
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
    EXPECT_TRUE(second.Focused());
}

TEST_F(ControlsTest, MemoLines) {
    Memo memo(form, {.bounds = {10, 10, 200, 100}, .lines = {"Ann Smith", "Acme"}});
    EXPECT_EQ(memo.Text(), "Ann Smith\r\nAcme");
    // Five lines are joined by four line breaks. An empty first line shows as a leading break and
    // an empty last line as a trailing one, so both survive the way back through Lines().
    const std::vector<std::string> withEmptyEnds = {"", "Acme", "", "Paris", ""};
    memo.SetLines(withEmptyEnds);
    EXPECT_EQ(memo.Text(), "\r\nAcme\r\n\r\nParis\r\n");
    EXPECT_EQ(memo.Lines(), withEmptyEnds);
    memo.SetText("one\r\n");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"one", ""}));
    // A cleared memo has no lines at all, not one empty line.
    memo.Clear();
    EXPECT_TRUE(memo.Lines().empty());
}

TEST_F(ControlsTest, ComboBoxChoosesItemsExactly) {
    ComboBox combo(form, {.bounds = {10, 10, 150, 21}, .items = {"LastName", "lastname", "City"}});
    std::vector<std::string> seen;
    combo.OnChange = [&] { seen.push_back(combo.Text()); };
    EXPECT_EQ(combo.Count(), 3);
    // The search respects case: "LastName" sits at 0, so a search that ignored case would return 0
    // instead of 1.
    EXPECT_EQ(combo.IndexOf("lastname"), 1);
    EXPECT_EQ(combo.IndexOf("Zip"), -1);
    // Choosing from the list as the user does: the selection, then CBN_SELCHANGE.
    combo.SetItemIndex(2);
    // Selecting by program sends no CBN_SELCHANGE, so the notification is sent to the parent by
    // hand. "City" is expected once, which also shows that SetItemIndex alone does not call
    // OnChange.
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo.Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo.Handle()));
    EXPECT_EQ(seen, (std::vector<std::string>{"City"}));
    combo.Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOther) {
    RadioButton a(form, {.bounds = {10, 10, 80, 20}, .caption = "And", .checked = true});
    RadioButton b(form, {.bounds = {10, 30, 80, 20}, .caption = "Or"});
    // A check box with the same parent must stay out of the radio group: toggling it leaves b
    // checked.
    CheckBox stay(form, {.bounds = {10, 50, 80, 20}, .caption = "Stay"});
    int clicks = 0;
    b.OnClick = [&] { ++clicks; };
    SendMessageA(b.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(a.Checked());
    EXPECT_EQ(clicks, 1);
    SendMessageA(stay.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(stay.Checked());
    EXPECT_TRUE(b.Checked());
    SendMessageA(stay.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(stay.Checked());
}

TEST_F(ControlsTest, PageControlShowsOnePageAndAnswersItsMnemonics) {
    PageControl pages(form, {.bounds = {0, 0, 400, 300}});
    TabSheet& list = pages.AddPage("&List");
    TabSheet& detail = pages.AddPage("&Detail");
    int changes = 0;
    pages.OnChange = [&] { ++changes; };
    EXPECT_EQ(pages.ActivePage(), &list);
    EXPECT_TRUE(list.Visible());
    EXPECT_FALSE(detail.Visible());
    EXPECT_GT(list.Width(), 350);

    // Changing the page by program does not call OnChange, while the mnemonic below does; the
    // count goes 0, then 1.
    pages.SetActivePage(detail);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_FALSE(list.Visible());
    EXPECT_EQ(changes, 0);

    // Alt+L as the message loop would see it, handed straight to PreTranslate. The lower case 'l'
    // has to match the mnemonic of "&List".
    MSG alt{form.Handle(), WM_SYSCHAR, 'l', 1, 0, {}};
    EXPECT_TRUE(app().PreTranslate(alt));
    EXPECT_EQ(pages.ActivePage(), &list);
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, CanvasIsMadeAtTheControlsSizeAndKeepsPixels) {
    Picture picture(form, {.bounds = {10, 10, 120, 80}});
    EXPECT_FALSE(picture.HasCanvas());
    // The first call makes the canvas, white and 120 by 80 like the control. Later calls must
    // return the same object, as the address comparison below checks.
    Canvas& canvas = picture.Canvas();
    EXPECT_EQ(canvas.Width(), 120);
    EXPECT_EQ(canvas.Height(), 80);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 255, 255));
    UpdateWindow(picture.Handle());
    canvas.SetPixel(5, 5, RGB(10, 20, 30));
    // (119, 79) is the last pixel inside. (500, 500) lies outside: writing there has no effect and
    // reading gives CLR_INVALID.
    canvas.SetPixel(119, 79, RGB(0, 0, 255));
    canvas.SetPixel(500, 500, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(10, 20, 30));
    EXPECT_EQ(canvas.Pixel(119, 79), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(500, 500), CLR_INVALID);
    EXPECT_EQ(&picture.Canvas(), &canvas);

    // What the window shows is the canvas, once it is told that the canvas changed.
    canvas.Changed();
    UpdateWindow(picture.Handle());
    HDC dc = GetDC(picture.Handle());
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 20, 30));
    ReleaseDC(picture.Handle(), dc);
}

TEST_F(ControlsTest, RightClickShowsThePopupAndRunsTheChosenEnabledItem) {
    Label label(form, {.bounds = {10, 10, 0, 0}, .caption = "card", .onClick = [] {}});
    PopupMenu popup;
    std::vector<std::string> events;
    popup.OnPopup = [&] { events.push_back("popup"); };
    popup.Add({.caption = "&Copy", .onClick = [&] { events.push_back("copy"); }});
    popup.Add({.caption = "&Mail", .enabled = false, .onClick = [&] { events.push_back("mail"); }});
    popup.Add({.caption = "&Visit", .onClick = [&] { events.push_back("visit"); }});
    label.SetPopupMenu(&popup);
    // The first Down selects Copy, so three reach Visit and two reach the disabled Mail. Enter on
    // Mail must run nothing, which is why the second round adds only "popup" to the events.
    for (const auto& keys : {std::vector<WPARAM>{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
                             std::vector<WPARAM>{VK_DOWN, VK_DOWN, VK_RETURN}}) {
        // Once the menu is up, the keys; once they are handled, a menu still up (Enter on a disabled item)
        // is closed.
        user::WhenShown press(user::MenuShown, [&](HWND) {
            for (WPARAM key : keys)
                PostMessageA(form.Handle(), WM_KEYDOWN, key, 1);
        });
        // Acts only when the keys were posted, the queue is empty and a menu is still up, so it
        // cannot close the menu before Enter was handled. It uses press and must be declared after
        // it.
        user::WhenShown close(
            [&] { return press.Taken() && user::QueueEmpty() ? user::MenuShown() : nullptr; },
            [](HWND) { EndMenu(); });
        // Ends a menu that would otherwise stay open and block the test; Fired() then makes the
        // test fail.
        user::HangGuard guard(EndMenu);
        SendMessageA(label.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(label.Handle()),
                     MAKELPARAM(50, 50));
        EXPECT_TRUE(press.Taken());
        EXPECT_FALSE(guard.Fired());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"popup", "visit", "popup"}));
}

TEST_F(ControlsTest, HintsAreShownOnlyWhenAsked) {
    Edit shown(form, {.bounds = {10, 10, 100, 21}, .hint = "Save All Changes."});
    Edit kept(form, {.bounds = {10, 40, 100, 21}, .hint = "Refresh The Data.", .showHint = false});
    // The tooltip knows only hints that are to be shown, while the control keeps its text either
    // way. That lets SetHint turn the same text on later.
    EXPECT_EQ(form.Hints().TextOf(shown.Handle()), "Save All Changes.");
    EXPECT_EQ(form.Hints().TextOf(kept.Handle()), "");
    EXPECT_EQ(kept.Hint(), "Refresh The Data.");
    kept.SetHint(kept.Hint(), true);
    EXPECT_EQ(form.Hints().TextOf(kept.Handle()), "Refresh The Data.");
}

// The hint window shows this control's hint now.
bool HintShown(Form& form, Control& control) {
    char text[200] = "";
    GetWindowTextA(form.Hints().Handle(), text, sizeof text);
    // Both conditions are needed: the tooltip window serves the whole form, so it may be visible
    // with another control's hint. A hint longer than 199 characters would be cut here and never
    // match.
    return IsWindowVisible(form.Hints().Handle()) && control.Hint() == text;
}

// A hint is the pointer's; it goes when another window takes over or a menu opens from the keys. Each way
// starts from a hint the pointer brought up on a fresh form.
class HintGoesTest : public ControlsTest {
protected:
    HintGoesTest() {
        popup.Add({.caption = "&Copy"});
        edit.SetPopupMenu(&popup);
        SetForegroundWindow(form.Handle());
        edit.SetFocus();
        // Starts on the bare form, outside the editor, so the next move really enters the editor
        // and brings up its hint.
        user::MoveTo(form.Handle(), 300, 300);
        user::MoveTo(edit.Handle(), 50, 10);
    }

    // Declared before the editor that refers to it, so the menu is destroyed after the editor.
    PopupMenu popup;
    Edit edit{form, {.bounds = {10, 10, 100, 21}, .hint = "Right Click!"}};
};

TEST_F(HintGoesTest, WhenAnotherWindowTakesOver) {
    ASSERT_TRUE(user::SettleUntil([&] { return HintShown(form, edit); }));
    Form other({.caption = "Other", .bounds = {300, 300, 200, 100}});
    other.Show();
    SetForegroundWindow(other.Handle());
    user::Settle();
    EXPECT_FALSE(IsWindowVisible(form.Hints().Handle()));
}

TEST_F(HintGoesTest, WhenAMenuOpensFromTheKeys) {
    ASSERT_TRUE(user::SettleUntil([&] { return HintShown(form, edit); }));
    // Starts as true, so the test also fails if the menu callback never ran.
    bool tipSeenInMenu = true;
    user::WhenShown look(user::MenuShown, [&](HWND) {
        tipSeenInMenu = IsWindowVisible(form.Hints().Handle()) != FALSE;
        EndMenu();
    });
    user::HangGuard guard(EndMenu);
    // Shift+F10 is the standard key for a context menu, so the menu opens while the pointer still
    // rests on the editor.
    user::SendKeys({VK_SHIFT, VK_F10});
    ASSERT_TRUE(user::SettleUntil([&] { return look.Taken() && !user::MenuShown(); }));
    EXPECT_FALSE(tipSeenInMenu);
}

// The list of a combo box comes up under the box, where the box's hint would show.
TEST_F(ControlsTest, NoHintCoversADroppedDownList) {
    ComboBox box(form, {.bounds = {10, 10, 150, 21},
                        .style = ComboStyle::DropDownList,
                        .items = {"LastName", "FirstName", "Company", "City"},
                        .hint = "Choose a field"});
    SetForegroundWindow(form.Handle());
    // Clicked before the hint had time to show, and after.
    for (bool hintFirst : {false, true}) {
        user::MoveTo(form.Handle(), 300, 300);
        user::MoveTo(box.Handle(), 60, 10);
        if (hintFirst) {
            ASSERT_TRUE(user::SettleUntil([&] { return HintShown(form, box); }));
        }
        user::Press();
        user::Release();
        ASSERT_TRUE(SendMessageA(box.Handle(), CB_GETDROPPEDSTATE, 0, 0));
        // The tooltip's own timer that shows the hint under a resting pointer (its first), fired now instead
        // of waited for.
        SendMessageA(form.Hints().Handle(), WM_TIMER, 1, 0);
        user::Settle();
        EXPECT_FALSE(IsWindowVisible(form.Hints().Handle()))
            << (hintFirst ? "after the hint showed" : "before the hint showed");
        // Closes the list, so the next round starts with the box closed again.
        SendMessageA(box.Handle(), CB_SHOWDROPDOWN, FALSE, 0);
        user::Settle();
    }
}

} // namespace
