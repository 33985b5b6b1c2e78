#include "tests/support/MainWindowFixture.h"
#include "winui/Clipboard.h"

using namespace winui;
using db::DBEdit;

namespace {

// Copy, Cut and Paste go to the control that has the focus, through the real clipboard.
TEST_F(MainWindowTest, EditMenuWorksOnTheFocusedEditor) {
    Start();
    AddContact("Smith", "Ann");
    DBEdit& last = *form->DBEdt_LastName;
    DBEdit& city = *form->DBEdt_city;
    last.SetFocus();
    last.SelectAll();
    Command(*form->Copy1);
    EXPECT_EQ(ClipboardText(form->Handle()), "Smith");

    city.SetFocus();
    Command(*form->Paste1);
    EXPECT_EQ(city.Text(), "Smith");
    city.SelectAll();
    Command(*form->Cut1);
    EXPECT_EQ(city.Text(), "");
    EXPECT_EQ(ClipboardText(form->Handle()), "Smith");
}

// On a contact that is only being looked at, Paste and Cut put it into editing first, so that
// leaving the field writes the text instead of refusing it.
TEST_F(MainWindowTest, EditMenuOnABrowsedContactEditsItFirst) {
    Start();
    AddContact("Smith", "Ann");
    ASSERT_EQ(Table().State(), dataset::DataSetState::Browse);
    DBEdit& city = *form->DBEdt_city;
    SetClipboardText(form->Handle(), "Lyon");
    city.SetFocus();
    Command(*form->Paste1);
    EXPECT_EQ(Table().State(), dataset::DataSetState::Edit);
    form->DBEdt_LastName->SetFocus();
    app().ProcessMessages();
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(Value("City"), "Lyon");
    Click(form->DBNavigator1.Button(db::NavButton::Post));

    form->DBEdt_FirstName->SetFocus();
    form->DBEdt_FirstName->SelectAll();
    Command(*form->Cut1);
    EXPECT_EQ(Table().State(), dataset::DataSetState::Edit);
    city.SetFocus();
    app().ProcessMessages();
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(Value("FirstName"), "");
    EXPECT_EQ(ClipboardText(form->Handle()), "Ann");
}

} // namespace
