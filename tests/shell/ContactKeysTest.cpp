#include "tests/support/MainWindowFixture.h"
#include "tests/support/UserInput.h"
#include "winui/Clipboard.h"

using namespace winui;
using dataset::DataSetState;
using Log = std::vector<std::string>;

namespace {

class ContactKeysTest : public StartedMainWindowTest {
protected:
    // The contact typed on the detail page, as a new one, and left being typed.
    void TypeNewContact(const std::string& lastName, const std::string& firstName) {
        Click(form->SpeedButton3);
        Type(*form->DBEdt_LastName, lastName);
        Type(*form->DBEdt_FirstName, firstName);
    }
    std::string MenuText(const MenuItem& item) {
        char text[64] = "";
        GetMenuStringA(GetMenu(form->Handle()), item.Id(), text, sizeof text, MF_BYCOMMAND);
        return text;
    }
    bool MenuEnabled(const MenuItem& item) {
        return !(GetMenuState(GetMenu(form->Handle()), item.Id(), MF_BYCOMMAND) & MF_GRAYED);
    }
};

TEST_F(ContactKeysTest, TheContactsMenuNamesTheKeysAndOffersOnlyWhatCanBeDone) {
    EXPECT_EQ(MenuText(*form->Post1), "&Post\tCtrl+Enter");
    EXPECT_EQ(MenuText(*form->CancelChanges1), "&Cancel changes\tEsc");
    EXPECT_EQ(MenuText(*form->DeleteContact1), "De&lete contact\tCtrl+Del");
    EXPECT_FALSE(MenuEnabled(*form->Post1));
    EXPECT_FALSE(MenuEnabled(*form->CancelChanges1));
    EXPECT_FALSE(MenuEnabled(*form->DeleteContact1));
    TypeNewContact("Smith", "Ann");
    EXPECT_TRUE(MenuEnabled(*form->Post1));
    EXPECT_TRUE(MenuEnabled(*form->CancelChanges1));
    PressKeys({VK_CONTROL, VK_RETURN});
    EXPECT_FALSE(MenuEnabled(*form->Post1));
    EXPECT_TRUE(MenuEnabled(*form->DeleteContact1));
}

// Ctrl+Enter anywhere, and Enter in a one-line editor, store the contact being typed.
TEST_F(ContactKeysTest, CtrlEnterAndEnterPostTheContactBeingTyped) {
    TypeNewContact("Smith", "Ann");
    PressKeys({VK_CONTROL, VK_RETURN});
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Value("LastName"), "Smith");
    TypeNewContact("Jones", "Bob");
    form->DBEdt_city->SetFocus();
    Type(*form->DBEdt_city, "Leeds");
    PressKeys({VK_RETURN});
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Table().RecordCount(), 2);
    EXPECT_EQ(Value("City"), "Leeds");
    EXPECT_TRUE(seam.Log().empty());
}

// Escape drops what was typed once the user says so, naming the contact; a contact left as it was goes
// without a question.
TEST_F(ContactKeysTest, EscapeAsksBeforeTypedChangesGo) {
    PostContact({{"LastName", "Dupont"}, {"FirstName", "Émile"}, {"Company", "Société Générale"}});
    form->PageControl1.SetActivePage(form->tab_detail);
    form->DBEdt_city->SetFocus();
    Type(*form->DBEdt_city, "Lyon");
    seam.AnswerConfirm(false);
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(Table().State(), DataSetState::Edit);
    EXPECT_EQ(form->DBEdt_city->Text(), "Lyon");
    seam.AnswerConfirm(true);
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(form->DBEdt_city->Text(), "");
    EXPECT_EQ(Value("City"), "");
    const std::string question = "Confirm: Drop the changes typed to Émile Dupont, Société Générale?";
    EXPECT_EQ(seam.Log(), (Log{question, question}));

    seam.Clear();
    Click(form->SpeedButton3);
    PressKeys({VK_ESCAPE}); // nothing typed: nothing to lose
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    TypeNewContact("Smith", "Ann");
    seam.AnswerConfirm(true);
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(seam.Log(), Log{"Confirm: Drop the new contact Ann Smith?"});
}

// Delete in the grid and Ctrl+Delete anywhere delete the current contact once the user says so; the
// navigator's Delete asks the same.
TEST_F(ContactKeysTest, DeleteAsksNamingTheContact) {
    PostContact({{"LastName", "Alpha"}, {"FirstName", "Ann"}});
    PostContact({{"LastName", "Beta"}, {"FirstName", "Bob"}, {"Mail", "bob@example.org"}});
    form->DBGrid1.SetFocus();
    Table().First();
    seam.AnswerConfirm(false);
    PressKeys({VK_DELETE});
    EXPECT_EQ(Table().RecordCount(), 2);
    seam.AnswerConfirm(true);
    PressKeys({VK_DELETE});
    EXPECT_EQ(Table().RecordCount(), 1);
    form->PageControl1.SetActivePage(form->tab_detail);
    form->DBEdt_city->SetFocus();
    seam.AnswerConfirm(false);
    PressKeys({VK_CONTROL, VK_DELETE});
    seam.AnswerConfirm(false);
    Click(form->DBNavigator1.Button(db::NavButton::Delete));
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(seam.Log(), (Log{"Confirm: Delete the contact Ann Alpha?", "Confirm: Delete the contact Ann Alpha?",
                               "Confirm: Delete the contact Bob Beta <bob@example.org>?",
                               "Confirm: Delete the contact Bob Beta <bob@example.org>?"}));
}

// The address holds lines: those an import brings show as lines, Enter makes one, a pasted one stays; Tab
// and Ctrl+Enter still do what they do elsewhere.
TEST_F(ContactKeysTest, TheAddressTakesSeveralLines) {
    PostContact({{"LastName", "Dupont"}, {"Address", "12 rue de la Paix\nBâtiment B"}});
    form->PageControl1.SetActivePage(form->tab_detail);
    db::DBEdit& address = *form->DBEdt_address;
    user::Settle();
    EXPECT_EQ(SendMessageW(address.Handle(), EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(address.Text(), "12 rue de la Paix\r\nBâtiment B");

    address.SetFocus();
    PressKeys({VK_CONTROL, VK_END});
    PressKeys({VK_RETURN});
    Type(address, "Escalier 3");
    EXPECT_EQ(Table().State(), DataSetState::Edit); // Enter made a line, it stored nothing
    PressKeys({VK_TAB});
    EXPECT_TRUE(form->DBEdt_city->Focused());
    PressKeys({VK_CONTROL, VK_RETURN});
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Value("Address"), "12 rue de la Paix\r\nBâtiment B\r\nEscalier 3");

    SetClipboardText(form->Handle(), "1 Main Street\r\nFlat 2");
    address.SetFocus();
    address.SelectAll();
    PressKeys({VK_CONTROL, 'V'});
    PressKeys({VK_CONTROL, VK_RETURN});
    EXPECT_EQ(Value("Address"), "1 Main Street\r\nFlat 2");
    EXPECT_TRUE(seam.Log().empty());
}

// Escape in the quick search empties it and leaves the user on the contact found.
TEST_F(ContactKeysTest, EscapeInTheQuickSearchKeepsTheContactFound) {
    for (const char* name : {"Adams", "Brown", "Clark", "Davis"})
        PostContact({{"LastName", name}});
    form->edt_quickSearch.SetFocus();
    Type(form->edt_quickSearch, "clark");
    ASSERT_TRUE(user::SettleUntil([&] { return Table().RowCount() == 1; }));
    PressKeys({VK_ESCAPE});
    ASSERT_TRUE(user::SettleUntil([&] { return Table().RowCount() == 4; }));
    EXPECT_EQ(form->edt_quickSearch.Text(), "");
    EXPECT_EQ(Value("LastName"), "Clark");
    EXPECT_EQ(form->DBGrid1.Selected(), 2);
}

} // namespace
