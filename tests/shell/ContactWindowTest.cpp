/*
 * Drives the contact grid of the main window with clicks, keys and its popup menu, and checks what
 * the menu then shows and what its commands do. The fixture posts three contacts, and the tests
 * rely on their rows: 0 is Alpha, 1 is Beta, 2 is Gamma. A click or right click makes a row
 * current and refreshes the menu; a command then acts on the current record. What a command opens
 * or tells the user is read from the seam's log, in order, so the log must be cleared after any
 * preparation that could write to it.
 */
#include "tests/support/MainWindowFixture.h"
#include "tests/support/UserInput.h"
#include "winui/Clipboard.h"

namespace {

using Log = std::vector<std::string>;

// The defaulted comparison lets a whole menu be checked as one vector, so order, captions and
// enabled states must all match.
struct PopupItem {
    std::string caption;
    bool enabled;
    bool operator==(const PopupItem&) const = default;
};

// Kept in the namespace of PopupItem so that GoogleTest finds it by argument lookup and prints
// readable items when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PopupItem& item) {
    return out << '"' << item.caption << '"' << (item.enabled ? "" : " (disabled)");
}

// The folder must not exist: the test of the message for moved cards needs a path that is well
// formed and local but leads to no file.
const char* const kMovedCard = "C:\\nowhere\\moved-card.exe";

class ContactWindowTest : public StartedMainWindowTest {
protected:
    void SetUp() override {
        StartedMainWindowTest::SetUp();
        PostContact({{"LastName", "Alpha"},
                     {"FirstName", "Ada"},
                     {"Company", "Engines Ltd"},
                     {"Phone", "555-0100"},
                     {"DirectPhone", "555-0199"},
                     {"Fax", "555-0101"},
                     {"Title", "Analyst"},
                     {"Address", "12 Square Road"},
                     {"City", "London"},
                     {"Zip", "W1"},
                     {"Country", "England"},
                     {"Mail", "ada@example.com"},
                     {"Paget", "555-0102"},
                     {"HomePage", "www.example.com"},
                     {"ExeName", kMovedCard}});
        // No mail, web address or card path: the record for the empty cases.
        PostContact({{"LastName", "Beta"}, {"FirstName", "Bob"}});
        // Values that must not be passed on as they are: a script instead of a web address, and a
        // mail address whose question mark would start mailto parameters.
        PostContact({{"LastName", "Gamma"},
                     {"HomePage", "javascript:alert(1)"},
                     {"Mail", "g@example.com?attach=C:\\x"}});
        seam.Clear();
    }

    // A click on the first cell of a row, through the list view's own mouse handling.
    void ClickRow(int row) {
        HWND grid = form->DBGrid1.Handle();
        RECT cell{};
        // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites it
        // with the rectangle, so it is set before the call.
        cell.left = LVIR_BOUNDS;
        SendMessageA(grid, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        LPARAM at = MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2);
        // The release is queued before the press is sent: the list view handles the press in a
        // loop of its own that waits for the release, and SendMessageA would not return without
        // one.
        PostMessageA(grid, WM_LBUTTONUP, 0, at);
        SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
        winui::app().ProcessMessages();
    }
    // A right click on a row's first cell, with the real mouse and without a left click first, and the
    // popup menu's item chosen by its letter.
    void RightClickRowAndChoose(int row, WORD letter) {
        // This uses the real mouse, so callers first show the window and bring it to the
        // foreground.
        HWND grid = form->DBGrid1.Handle();
        RECT cell{};
        cell.left = LVIR_BOUNDS;
        SendMessageA(grid, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        EXPECT_TRUE(user::RightClickAndChoose(grid, cell.left + 4, (cell.top + cell.bottom) / 2, letter))
            << "the menu did not take '" << static_cast<char>(letter) << "'";
    }
    // Sent straight to the grid, so it works without the focus and without the window being shown.
    void KeyDown(WORD key) {
        SendMessageA(form->DBGrid1.Handle(), WM_KEYDOWN, key, 0);
        SendMessageA(form->DBGrid1.Handle(), WM_KEYUP, key, 0);
    }
    // The popup menu as Windows shows it.
    std::vector<PopupItem> Popup() {
        // Read from a real menu handle, which is released on return; the captions are copied into
        // strings and outlive it.
        winui::UniqueMenu menu = form->PopupMenu1.Build(false);
        std::vector<PopupItem> items;
        for (int i = 0; i < GetMenuItemCount(menu.Get()); ++i) {
            char caption[256] = {};
            GetMenuStringA(menu.Get(), static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
            UINT state = GetMenuState(menu.Get(), static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back({caption, (state & (MF_GRAYED | MF_DISABLED)) == 0});
        }
        return items;
    }
};

TEST_F(ContactWindowTest, APopupItemsFollowTheClickedRecord) {
    ClickRow(0);
    EXPECT_EQ(Value("LastName"), "Alpha");
    EXPECT_EQ(Popup(), (std::vector<PopupItem>{{"&Copy Data", true},
                                               {"&Mail to ada@example.com", true},
                                               {"&Visit www.example.com", true},
                                               {"&Show me the card", true}}));
    ClickRow(1);
    EXPECT_EQ(Value("LastName"), "Beta");
    // The caption of Visit keeps its trailing space when there is no address, while that of Mail
    // has none.
    EXPECT_EQ(
        Popup(),
        (std::vector<PopupItem>{
            {"&Copy Data", true}, {"&Mail to", false}, {"&Visit ", false}, {"&Show me the card", true}}));
}

// The popup is about the contact the user right-clicked, not the one clicked before.
TEST_F(ContactWindowTest, ThePopupDescribesAndActsOnTheRightClickedContact) {
    form->Show();
    SetForegroundWindow(form->Handle());
    ClickRow(0);
    RightClickRowAndChoose(1, 'C');
    EXPECT_EQ(Value("LastName"), "Beta");
    EXPECT_EQ(winui::ClipboardText(form->Handle()), "Bob Beta\r\n\r\n\r\n");
    EXPECT_EQ(
        Popup(),
        (std::vector<PopupItem>{
            {"&Copy Data", true}, {"&Mail to", false}, {"&Visit ", false}, {"&Show me the card", true}}));
    // Neither row is left-clicked first, so each address logged can come only from the right
    // click. Beta is passed over because its Mail item is disabled.
    RightClickRowAndChoose(0, 'M');
    RightClickRowAndChoose(2, 'M');
    EXPECT_EQ(seam.Log(),
              (Log{"Open: mailto:ada@example.com", "Open: mailto:g@example.com%3Fattach=C:%5Cx"}));
}

TEST_F(ContactWindowTest, TheGridTakingTheFocusRefreshesTheMenu) {
    // The focus leaves the grid first, so that giving it back is a real change of focus; the
    // record moves in between, without a click.
    form->PageControl1.SetFocus();
    Table().First();
    form->DBGrid1.SetFocus();
    EXPECT_EQ(form->Mailto1->Caption(), "&Mail to ada@example.com");
    // 13 characters are the 11 of the company name and its line end.
    EXPECT_EQ(form->mem_copy.Text().substr(0, 13), "Engines Ltd\r\n");
}

// The caption and enabled state stay those of Alpha, but the commands read Beta, whose fields are
// empty: hence a bare mailto: and two messages.
TEST_F(ContactWindowTest, MovingByKeyboardLeavesTheMenuAsItWasButActsOnTheCurrentRecord) {
    ClickRow(0);
    KeyDown(VK_DOWN);
    ASSERT_EQ(Value("LastName"), "Beta");
    EXPECT_EQ(form->Mailto1->Caption(), "&Mail to ada@example.com");
    EXPECT_TRUE(form->Mailto1->Enabled());
    Command(*form->Mailto1);
    Command(*form->Visit1);
    Command(*form->Showmethecard1);
    EXPECT_EQ(seam.Log(),
              (Log{"Open: mailto:", "Message: This contact has no web address.",
                   "Message: Sorry, no Business Card from Diravivore Vantoro for this contact."}));
}

// The card's path may have come from anywhere: only a card file on this computer's drives is opened, anything
// else is named in a message and nothing is opened.
TEST_F(ContactWindowTest, OnlyACardFileOnThisComputerIsOpened) {
    const char* const notACard = " is not a Business Card from Diravivore Vantoro, so it was not opened.";
    const char* const notLocal = " is not a file on the drives of this computer, so it was not opened.";
    struct Case {
        std::string path;
        const char* why; // after the quoted path; null: opened
    };
    const std::string card = Fixture("import-sample.exe");
    const Case cases[] = {
        {card, nullptr},
        {"C:\\windows\\system32\\notepad.exe", notACard},
        {winui::app().ExeName(), notACard},
        {Fixture("import-empty.exe"), notACard},
        {Fixture("sample.card"), notACard},
        {"\\\\server\\share\\card.exe", notLocal},
        {"\\\\?\\" + card, notLocal},
        {"fixtures\\import-sample.exe", notLocal}, // there, from the test's folder
    };
    ClickRow(0);
    // Rewrites the path of the current record, so a row must be current before the first call. The
    // log is cleared after the post, leaving only what the command wrote.
    const auto showCardOf = [&](const std::string& path) {
        Table().Edit();
        Table().FieldByName("ExeName").SetText(path);
        Table().Post();
        seam.Clear();
        Command(*form->Showmethecard1);
        return seam.Log();
    };
    for (const Case& c : cases) {
        const std::string logged = c.why ? "Message: \"" + c.path + '"' + c.why : "Open: " + c.path;
        EXPECT_EQ(showCardOf(c.path), Log{logged}) << c.path;
    }
    // A local path without a file gets its own message, with the path unquoted.
    const std::string moved = "Message: Sorry, but you moved the business cards. It was supposed to be ";
    EXPECT_EQ(showCardOf(kMovedCard), Log{moved + kMovedCard});
}

// The same through the grid's popup menu, on the contact right-clicked.
TEST_F(ContactWindowTest, ThePopupOpensTheCardOfTheRightClickedContactOnly) {
    form->Show();
    SetForegroundWindow(form->Handle());
    Table().First();
    Table().Edit();
    Table().FieldByName("ExeName").SetText("C:\\windows\\system32\\notepad.exe");
    Table().Post();
    Table().Next();
    Table().Edit();
    Table().FieldByName("ExeName").SetText(Fixture("import-sample.exe"));
    Table().Post();
    seam.Clear();
    // Row 1 is current here and has a card that opens, so the refusal proves that the right click
    // moved to row 0 before the command ran.
    RightClickRowAndChoose(0, 'S');
    RightClickRowAndChoose(1, 'S');
    EXPECT_EQ(seam.Log(), (Log{"Message: \"C:\\windows\\system32\\notepad.exe\" is not a Business Card from "
                               "Diravivore Vantoro, so it was not opened.",
                               "Open: " + Fixture("import-sample.exe")}));
}

TEST_F(ContactWindowTest, MailAndVisitOpenOnlySafeForms) {
    ClickRow(0);
    Command(*form->Mailto1);
    Command(*form->Visit1);
    ClickRow(2);
    ASSERT_EQ(Value("LastName"), "Gamma");
    Command(*form->Mailto1);
    Command(*form->Visit1);
    EXPECT_EQ(seam.Log(),
              (Log{"Open: mailto:ada@example.com", "Open: http://www.example.com",
                   "Open: mailto:g@example.com%3Fattach=C:%5Cx",
                   "Message: \"javascript:alert(1)\" is not a web address, so it was not opened."}));
}

TEST_F(ContactWindowTest, CopyDataPutsExactlyTheBlockOnTheClipboard) {
    // A known text first, so that a copy that did nothing cannot pass on what an earlier run left
    // behind.
    winui::SetClipboardText(form->Handle(), "before");
    ClickRow(0);
    Command(*form->CopyData1);
    // Zip and country share a line; each of the other fields copied, and the full name, has its
    // own.
    EXPECT_EQ(winui::ClipboardText(form->Handle()),
              "Engines Ltd\r\nAda Alpha\r\nAnalyst\r\n12 Square Road\r\n"
              "London\r\nW1 England\r\n555-0100\r\n555-0101\r\n"
              "ada@example.com\r\nwww.example.com\r\n555-0102\r\n");
    ClickRow(1);
    Command(*form->CopyData1);
    // Most empty fields leave no line, but two blank ones remain after the name.
    EXPECT_EQ(winui::ClipboardText(form->Handle()), "Bob Beta\r\n\r\n\r\n");
}

} // namespace
