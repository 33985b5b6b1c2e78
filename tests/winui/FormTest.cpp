/*
 * Tests a form and its controls on real windows, with a fresh shown form for each test. Messages
 * take two ways in: SendMessageA goes straight to a window, while Press goes through the
 * application's PreTranslate, where shortcuts and Alt letters are handled. What the program would
 * tell the user is read from the seam's log. State outside the fixture, such as the Ctrl key and
 * the main form, has to be put back by the test that changed it.
 */
#include "RecordingSeam.h"
#include "tests/support/WhenShown.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/Menu.h"
#include "winui/Panel.h"
#include "winui/SpeedButton.h"
#include <gtest/gtest.h>
#include <memory>

using namespace winui;

namespace {

class FormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    // The seam and the form are already built when this body runs, as members come before it.
    FormTest() { form.Show(); }

    // Holds or releases Ctrl for the keyboard state TranslateAccelerator reads.
    static void HoldControl(bool down) {
        // The whole table is read and written back so that only Ctrl changes; the high bit, 0x80,
        // means that a key is down.
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Tells whether PreTranslate took the message. Nothing is dispatched afterwards, so whatever
    // ran was run by PreTranslate itself.
    bool Press(UINT msg, WPARAM key) {
        MSG m{form.Handle(), msg, key, 1, 0, {}};
        return app().PreTranslate(m);
    }

    // Declared before the form, so it is built first and outlives it.
    RecordingSeam seam;
    Form form{{.caption = "Test", .bounds = {100, 50, 400, 300}}};
};

TEST_F(FormTest, ErrorInAHandlerIsShownAndTheProgramGoesOn) {
    SpeedButton button(form, {.bounds = {0, 0, 50, 30}, .caption = "Go"});
    button.OnClick = [] { throw platform::Exception("The table is closed."); };
    SendMessageA(button.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // A second click shows that the first error left the button working, hence the two equal lines
    // in the log.
    SendMessageA(button.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(seam.Log(),
              (std::vector<std::string>{"Message: The table is closed.", "Message: The table is closed."}));
}

TEST_F(FormTest, ShortcutsRunEnabledItemsOnly) {
    MainMenu menu;
    int saved = 0, reloaded = 0;
    MenuItem& file = menu.Add({.caption = "&File"});
    file.Add({.caption = "&Save", .shortcut = Ctrl('S'), .onClick = [&] { ++saved; }});
    MenuItem& reload =
        file.Add({.caption = "&Reload", .shortcut = Ctrl('R'), .onClick = [&] { ++reloaded; }});
    form.SetMenu(&menu);
    // Disabled only after the menu is on the form, so the change has to reach the shortcut and the
    // bar already in use.
    reload.SetEnabled(false);

    HoldControl(true);
    EXPECT_TRUE(Press(WM_KEYDOWN, 'S'));
    Press(WM_KEYDOWN, 'R');
    // Released before the checks, since the key state belongs to the thread and would carry over
    // into later tests.
    HoldControl(false);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(reloaded, 0);

    HMENU sub = GetSubMenu(GetMenu(form.Handle()), 0);
    char text[64] = "";
    GetMenuStringA(sub, 0, text, sizeof text, MF_BYPOSITION);
    // Win32 menus set the text after a tab in a column of its own, which is where the shortcut
    // goes.
    EXPECT_STREQ(text, "&Save\tCtrl+S");
    EXPECT_TRUE(GetMenuState(sub, reload.Id(), MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(FormTest, CheckedAndHiddenItemsShowInTheMenuBar) {
    MainMenu menu;
    MenuItem& view = menu.Add({.caption = "&View"});
    MenuItem& grid = view.Add({.caption = "&Grid", .checked = true});
    MenuItem& extra = view.Add({.caption = "&Extra"});
    form.SetMenu(&menu);
    HMENU sub = GetSubMenu(GetMenu(form.Handle()), 0);
    EXPECT_EQ(GetMenuItemCount(sub), 2);
    EXPECT_TRUE(GetMenuState(sub, grid.Id(), MF_BYCOMMAND) & MF_CHECKED);

    extra.SetVisible(false);
    grid.SetChecked(false);
    // The sub-menu is asked for again rather than kept, so the checks hold even if the change
    // rebuilt the bar.
    sub = GetSubMenu(GetMenu(form.Handle()), 0);
    EXPECT_EQ(GetMenuItemCount(sub), 1);
    EXPECT_FALSE(GetMenuState(sub, grid.Id(), MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FormTest, MenuCommandRunsItsItem) {
    MainMenu menu;
    int searched = 0;
    MenuItem& search = menu.Add({.caption = "&Search", .onClick = [&] { ++searched; }});
    form.SetMenu(&menu);
    // A high word of 0 and no window handle are what a choice from a menu sends.
    SendMessageA(form.Handle(), WM_COMMAND, search.Id(), 0);
    EXPECT_EQ(searched, 1);
}

TEST_F(FormTest, AMenuGoneBeforeItsFormLeavesNoBarAndItsCommandsRunNothing) {
    int oldRuns = 0, newRuns = 0;
    auto menu = std::make_unique<MainMenu>();
    // The id is copied out because the item dies with its menu.
    const UINT gone = menu->Add({.caption = "&Old", .onClick = [&] { ++oldRuns; }}).Id();
    form.SetMenu(menu.get());
    ASSERT_NE(GetMenu(form.Handle()), nullptr);
    // The menu goes while the form still uses it; both the form's pointer and the window's bar
    // must be gone afterwards.
    menu.reset();
    EXPECT_EQ(form.GetMenu(), nullptr);
    EXPECT_EQ(GetMenu(form.Handle()), nullptr);
    SendMessageA(form.Handle(), WM_COMMAND, gone, 0);
    EXPECT_EQ(oldRuns, 0);

    // The ids of gone items are taken again; living items never share one.
    MainMenu fresh;
    MenuItem& first = fresh.Add({.caption = "&First", .onClick = [&] { ++newRuns; }});
    MenuItem& second = fresh.Add({.caption = "&Second"});
    EXPECT_NE(first.Id(), second.Id());
    form.SetMenu(&fresh);
    SendMessageA(form.Handle(), WM_COMMAND, first.Id(), 0);
    SendMessageA(form.Handle(), WM_COMMAND, second.Id(), 0);
    // Two commands were sent but only the first item has a handler, so a shared id would show up
    // here as 2.
    EXPECT_EQ(newRuns, 1);
    EXPECT_EQ(oldRuns, 0);
}

TEST_F(FormTest, HiddenButtonAnswersItsAltLetter) {
    int found = 0, cleared = 0;
    SpeedButton find(form, {.bounds = {0, 0, 60, 30}, .caption = "&Find", .onClick = [&] { ++found; }});
    SpeedButton clear(form, {.bounds = {60, 0, 60, 30}, .caption = "&Clear", .onClick = [&] { ++cleared; }});
    find.Hide();
    clear.SetEnabled(false);
    // Alt with a letter arrives as WM_SYSCHAR; the lower-case 'f' has to match the capital in
    // "&Find".
    EXPECT_TRUE(Press(WM_SYSCHAR, 'f'));
    Press(WM_SYSCHAR, 'c');
    EXPECT_EQ(found, 1);
    EXPECT_EQ(cleared, 0);
}

TEST_F(FormTest, ErrorOfAButtonRunByItsAltLetterIsShown) {
    SpeedButton find(form, {.bounds = {0, 0, 60, 30}, .caption = "&Find"});
    find.OnClick = [] { throw platform::Exception("Bad filter."); };
    // Here the handler throws inside PreTranslate and not in a window procedure. The key must
    // still count as taken and the message be shown once.
    EXPECT_TRUE(Press(WM_SYSCHAR, 'f'));
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Message: Bad filter."}));
}

TEST_F(FormTest, AlignedPanelsShareTheClientArea) {
    // The top panel takes the full width and 41 pixels of height. `right` lies inside it, so it
    // gets that height and keeps its own width of 105, and `rest` is left with the client height
    // less 41.
    Panel top(form, {.bounds = {0, 0, 10, 41}, .align = Align::Top});
    Panel right(top, {.bounds = {0, 0, 105, 10}, .align = Align::Right});
    Panel rest(form, {.align = Align::Client});
    RECT client = form.ClientRect();
    EXPECT_EQ(top.Width(), client.right);
    EXPECT_EQ(top.Height(), 41);
    EXPECT_EQ(right.Left(), client.right - 105);
    EXPECT_EQ(right.Height(), 41);
    EXPECT_EQ(rest.Top(), 41);
    EXPECT_EQ(rest.Height(), client.bottom - 41);
    form.SetSize(500, 400);
    // Read again because the new size moves the right and bottom edges that the checks count from.
    client = form.ClientRect();
    EXPECT_EQ(right.Left(), client.right - 105);
    EXPECT_EQ(rest.Height(), client.bottom - 41);
}

TEST_F(FormTest, CloseHidesASecondFormAndCanBeRefused) {
    Form other({.caption = "Other", .bounds = {0, 0, 200, 100}});
    other.Show();
    bool refuse = true;
    // The handler looks at `refuse` on each call, so the same form first stays open and then
    // closes.
    other.OnClose = [&](CloseAction& action) {
        if (refuse)
            action = CloseAction::None;
    };
    other.Close();
    EXPECT_TRUE(other.Visible());
    refuse = false;
    other.Close();
    EXPECT_FALSE(other.Visible());
    // Closing only hides the form; its window lives on.
    EXPECT_NE(other.Handle(), nullptr);
}

TEST_F(FormTest, ModalFormDisablesTheMainFormUntilClosed) {
    app().SetMainForm(&form);
    Form about({.caption = "About", .bounds = {0, 0, 200, 100}, .border = FormBorder::Dialog});
    bool mainEnabledMeanwhile = true;
    // Noted while the modal form is up. The flag starts as true, so a false at the end proves both
    // that this handler ran and that the main form was disabled by then.
    about.OnShow = [&] { mainEnabledMeanwhile = form.Enabled(); };
    // Must exist before ShowModal, which blocks until the posted WM_CLOSE ends it.
    const user::WhenShown close([&] { return about.Handle(); },
                                [](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); });
    EXPECT_EQ(about.ShowModal(), IDCANCEL);
    EXPECT_FALSE(mainEnabledMeanwhile);
    EXPECT_TRUE(form.Enabled());
    EXPECT_FALSE(about.Visible());
    // The fixture's form is destroyed after this test, so the application must not keep pointing
    // at it.
    app().SetMainForm(nullptr);
}

TEST_F(FormTest, CentredFormAndStayOnTop) {
    Form centred({.caption = "C", .bounds = {0, 0, 598, 507}, .position = FormPosition::ScreenCenter});
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(centred.Width(), 598);
    EXPECT_EQ(centred.Height(), 507);
    // Centred in the work area and not the whole screen: with a work area from 0 to 1920 the left
    // edge is (1920 - 598) / 2 = 661.
    EXPECT_EQ(centred.Left(), work.left + (work.right - work.left - 598) / 2);
    centred.SetStayOnTop(true);
    EXPECT_TRUE(centred.StayOnTop());
    centred.SetStayOnTop(false);
    EXPECT_FALSE(centred.StayOnTop());
}

} // namespace
