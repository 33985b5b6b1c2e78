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

} // namespace
