/*
 * Drives the main window through start, adding, sorting, reloading, saving and closing, and
 * compares what the user would see with what the table holds. Typically a test calls Start, adds
 * contacts, gives menu commands or clicks, then reads the grid, the editors and ContactData.
 * Messages and questions go to the seam, whose log records them in order and whose answers have to
 * be set before the command that asks. Tests that close the window take WM_QUIT out of the queue,
 * and some start the window again to read the file back.
 */
#include "tests/support/MainWindowFixture.h"
#include "GuideTables.h"
#include "platform/DateTime.h"
#include "tests/support/UserInput.h"
#include "winui/Tooltip.h"
#include <functional>

using namespace winui;
using db::DBEdit;
using db::NavButton;

namespace {

// The field names in the order of the grid's columns, so an index here is a column number:
// LastName is 0 and ExeName 18.
const std::vector<std::string> kSchema{"LastName",    "FirstName", "Company",  "KeyWords",    "Phone",
                                       "DirectPhone", "Fax",       "Title",    "MeetingDate", "MeetingLocal",
                                       "Address",     "City",      "Zip",      "State",       "Country",
                                       "Mail",        "Paget",     "HomePage", "ExeName"};

TEST_F(MainWindowTest, StartsWithoutATableOnTheListPageWithNineteenEmptyColumns) {
    TForm1& f = Start();
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.tab_List);
    EXPECT_EQ(f.DBGrid1.RowCount(), 0);
    ASSERT_EQ(f.DBGrid1.ColumnCount(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(f.DBGrid1.FieldNameOf(i), kSchema[static_cast<size_t>(i)]);
        EXPECT_EQ(f.DBGrid1.ColumnWidth(i), f.DBGrid1.CharsWidth(20));
    }
    EXPECT_EQ(app().HelpFile(), app().ExeFolder() + "VantoroDirectory.hlp");
    EXPECT_EQ(f.Hints().TextOf(f.DBGrid1.Handle()), "Right Click!");
    EXPECT_EQ(f.Hints().TextOf(f.SpeedButton1.Handle()), "Save All Changes.");
    EXPECT_EQ(f.Hints().TextOf(f.SpeedButton2.Handle()), "");
    EXPECT_EQ(f.Hints().TextOf(f.DBNavigator1.Button(NavButton::Post).Handle()), "Validate");
    EXPECT_FALSE(f.DBNavigator1.Button(NavButton::Refresh).Visible());
    EXPECT_EQ(f.Width(), 598);
    EXPECT_EQ(f.Height(), 507);
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(MainWindowTest, CaptionComesFromTheProgramsVersionResource) {
    EXPECT_EQ(Start().Text(), "Diravivore Vantoro Directory 1.0.0.0 Copyright (C) 2026 Zezadodeze Vantoro");
}

TEST_F(MainWindowTest, AddedContactIsSavedAndShownAfterARestart) {
    Start();
    AddContact("Smith", "Ann");
    EXPECT_EQ(form->PageControl1.ActivePage(), &form->tab_detail);
    // AddContact leaves a posted contact that is not yet in the file; HasChanges goes back to
    // false once Save has written it.
    EXPECT_TRUE(ContactData->HasChanges());
    Command(*form->Save1);
    EXPECT_FALSE(ContactData->HasChanges());
    Restart();
    ASSERT_EQ(form->DBGrid1.RowCount(), 1);
    EXPECT_EQ(GridText(0, 0), "Smith");
    EXPECT_EQ(GridText(0, 1), "Ann");
    EXPECT_EQ(form->DBGrid1.Selected(), 0);
    EXPECT_EQ(form->DBEdt_FirstName->Text(), "Ann");
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(MainWindowTest, ReloadAsksOnlyWithChangesAndNoDropsThem) {
    Start();
    AddContact("Smith", "Ann");
    Command(*form->Save1);
    // Right after a save nothing is pending, so Reload reads the table again without a question.
    Command(*form->Refreh1);
    EXPECT_TRUE(seam.Log().empty());

    AddContact("Brown", "Bob");
    seam.AnswerYesNoCancel(Answer::No);
    Click(form->SpeedButton2);
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"YesNoCancel: Do you want to save ?"}));
    // No drops Brown, leaving the saved Smith. Brown is then added again and the answer Yes saves
    // it first, which makes two rows.
    EXPECT_EQ(form->DBGrid1.RowCount(), 1);

    AddContact("Brown", "Bob");
    seam.AnswerYesNoCancel(Answer::Yes);
    Command(*form->Refreh1);
    EXPECT_EQ(form->DBGrid1.RowCount(), 2);
    EXPECT_EQ(GridText(0, 0), "Brown");
    EXPECT_FALSE(ContactData->HasChanges());
}

TEST_F(MainWindowTest, ReloadWhileFilteredShowsEverythingByLastName) {
    Start();
    for (const char* name : {"Clark", "adams", "Brown"})
        AddContact(name, "X");
    Command(*form->Save1);
    dataset::DataSet& ds = ContactData->DataSet();
    // Filter and order are set on the data set directly: one row of three, by city downwards.
    // Reload has to undo both.
    ds.SetFilter("LastName = 'Brown'");
    ds.SetFiltered(true);
    ds.SetIndexName("CityDesc");
    EXPECT_EQ(form->DBGrid1.RowCount(), 1);
    Command(*form->Refreh1);
    EXPECT_EQ(ContactData->DataSet().IndexName(), "LastName");
    ASSERT_EQ(form->DBGrid1.RowCount(), 3);
    // The order ignores case. By character codes adams would come last, since small letters follow
    // the capitals.
    EXPECT_EQ(GridText(0, 0), "adams");
    EXPECT_EQ(GridText(1, 0), "Brown");
    EXPECT_EQ(GridText(2, 0), "Clark");
}

// Closing by File > Exit and by the frame asks the same question; both answers end the window.
class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(CloseTest, ClosingAsksWhetherToSaveAndEndsTheWindow) {
    // The first value chooses File > Exit or the frame's close, the second the answer Yes or No.
    auto [byMenu, answer] = GetParam();
    Start();
    AddContact("Smith", "Ann");
    seam.AnswerYesNoCancel(answer ? Answer::Yes : Answer::No);
    if (byMenu)
        Command(*form->Exit1);
    else
        SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"YesNoCancel: Do you want to save ?"}));
    EXPECT_EQ(form->Handle(), nullptr);
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // No table existed at the start, so the file is there exactly when the answer was Yes.
    EXPECT_EQ(GetFileAttributesA(TForm1::TablePath().c_str()) != INVALID_FILE_ATTRIBUTES, answer);
}

INSTANTIATE_TEST_SUITE_P(MenuOrFrame, CloseTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// A save that fails while closing keeps the window, and the changes, so nothing is lost unasked.
TEST_F(MainWindowTest, FailedSaveOnCloseKeepsTheWindowAndTheChanges) {
    const std::string table = TForm1::TablePath();
    Start();
    AddContact("Smith", "Ann");
    Command(*form->Save1);
    AddContact("Brown", "Bob");
    // Another program holds the file, sharing nothing.
    HANDLE held = CreateFileA(table.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // With the file held, the save that Yes asks for cannot succeed: the log gets the question,
    // then an error that names the file, and the window stays.
    seam.AnswerYesNoCancel(Answer::Yes);
    Command(*form->Exit1);
    // Released before the checks, so that a failed one does not leave the file held and the second
    // Exit can save.
    CloseHandle(held);
    ASSERT_EQ(seam.Log().size(), 2u);
    EXPECT_EQ(seam.Log()[0], "YesNoCancel: Do you want to save ?");
    EXPECT_NE(seam.Log()[1].find(table), std::string::npos) << seam.Log()[1];
    ASSERT_NE(form->Handle(), nullptr);
    EXPECT_TRUE(ContactData->HasChanges());

    seam.AnswerYesNoCancel(Answer::Yes);
    Command(*form->Exit1);
    EXPECT_EQ(form->Handle(), nullptr);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    Start();
    EXPECT_EQ(form->DBGrid1.RowCount(), 2);
}

TEST_F(MainWindowTest, ClosingWithoutChangesAsksNothing) {
    Start();
    Command(*form->Exit1);
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(form->Handle(), nullptr);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(MainWindowTest, SearchLinesUpTheBottomEdges) {
    Start();
    Form search({.caption = "Search", .bounds = {0, 0, 300, 150}});
    EXPECT_FALSE(form->Search1->Enabled());
    form->SetSearchWindow(&search);
    // The window's bottom is at 50 + 507 = 557, so a search window 150 high has its top at 557 -
    // 150 = 407, with the left edges level as well.
    form->SetBounds({100, 50, 598, 507});
    Command(*form->Search1);
    EXPECT_EQ(search.Left(), 100);
    EXPECT_EQ(search.Top(), 407);
    EXPECT_TRUE(search.Visible());
    EXPECT_TRUE(form->Enabled());
    // The search window is local to this test, so the form must let go of it before it is
    // destroyed.
    form->SetSearchWindow(nullptr);
}

TEST_F(MainWindowTest, MeetingDateIsFilledWhenEnteredEmptyAndKeptOtherwise) {
    Start();
    const std::string today = platform::DateToText(platform::Today());
    AddContact("Smith", "Ann");
    AddContact("Brown", "Bob");
    DBEdit& date = *form->DBEdt_MeetingDate;

    // Brown was added last and is the current contact, so the date filled in on entering goes to
    // Brown and Smith's stays empty.
    date.SetFocus();
    EXPECT_EQ(date.Text(), today);
    form->DBEdt_MeetingLocal->SetFocus();
    Click(form->DBNavigator1.Button(NavButton::Post));
    EXPECT_EQ(ContactData->DataSet().FieldByName("MeetingDate").Text(), today);

    ContactData->DataSet().Last(); // Smith
    ContactData->DataSet().Edit();
    ContactData->DataSet()
        .FieldByName("MeetingDate")
        .SetText(platform::DateToText(platform::EncodeDateTime(2001, 2, 3)));
    ContactData->DataSet().Post();
    date.SetFocus();
    EXPECT_EQ(date.Text(), platform::DateToText(platform::EncodeDateTime(2001, 2, 3)));
}

TEST_F(MainWindowTest, MeetingDateLeftEmptyOrUnreadableBecomesToday) {
    Start();
    const std::string today = platform::DateToText(platform::Today());
    AddContact("Smith", "Ann");
    DBEdit& date = *form->DBEdt_MeetingDate;
    date.SetFocus();
    // Entering has already filled in today, so the whole text is selected and one Backspace
    // empties it; leaving the editor empty must bring today back.
    SendMessageA(date.Handle(), EM_SETSEL, 0, -1);
    SendMessageA(date.Handle(), WM_CHAR, VK_BACK, 1);
    form->DBEdt_MeetingLocal->SetFocus();
    EXPECT_EQ(date.Text(), today);
    Click(form->DBNavigator1.Button(NavButton::Post));
    EXPECT_EQ(ContactData->DataSet().FieldByName("MeetingDate").Text(), today);
    EXPECT_TRUE(seam.Log().empty());

    // A text the field refuses: its error, the focus stays, the date is not replaced.
    Type(date, "x");
    form->DBEdt_MeetingLocal->SetFocus();
    app().ProcessMessages();
    EXPECT_EQ(seam.Log().size(), 1u);
    EXPECT_TRUE(date.Focused());
    EXPECT_NE(date.Text(), today);
}

// A refused text keeps its page: the List tab, clicked or by Alt+L, leaves the Detail page, the
// text and the focus as they are, so that no key goes into an editor nobody sees.
TEST_F(MainWindowTest, ARefusedMeetingDateKeepsTheDetailPageAndTheFocus) {
    Start();
    AddContact("Smith", "Ann");
    DBEdit& date = *form->DBEdt_MeetingDate;
    date.SetFocus();
    SendMessageA(date.Handle(), EM_SETSEL, 0, -1);
    user::Keys({'X'});
    RECT tab{};
    // Item 0 is the List tab. Its rectangle is in the tab control's own coordinates, the ones the
    // click in its middle needs.
    SendMessageA(form->PageControl1.Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const auto clickList = [&] {
        user::Click(form->PageControl1.Handle(), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    };
    const auto altL = [] { user::Keys({VK_MENU, 'L'}); };
    // Both ways out are tried from the same state, which the first refusal has to leave untouched
    // for the second to start from.
    for (const auto& leave : {std::function<void()>(clickList), std::function<void()>(altL)}) {
        seam.Clear();
        leave();
        user::Settle();
        EXPECT_EQ(seam.Log().size(), 1u);
        EXPECT_EQ(form->PageControl1.ActivePage(), &form->tab_detail);
        EXPECT_TRUE(date.Focused());
        EXPECT_EQ(date.Text(), "x");
    }
    // Corrected, the page changes and the focus leaves the hidden page.
    user::Keys({VK_BACK});
    // Backspace has emptied the editor, and an empty date is no error: leaving turns it into
    // today, so the page may change.
    altL();
    EXPECT_EQ(form->PageControl1.ActivePage(), &form->tab_List);
    EXPECT_FALSE(IsChild(form->tab_detail.Handle(), GetFocus()));
}

// The title of the column the rows are sorted by carries an arrow that points the way they go; no other does.
TEST_F(MainWindowTest, TheSortedColumnsTitleCarriesTheArrowOfItsDirection) {
    using Arrow = winui::ListGrid::SortArrow;
    Start();
    const auto arrows = [&] {
        std::vector<Arrow> all;
        for (int i = 0; i < form->DBGrid1.ColumnCount(); ++i)
            all.push_back(form->DBGrid1.SortArrowOf(i));
        return all;
    };
    // The expected list has no arrow but one, so each comparison also checks that the other
    // columns carry none.
    const auto only = [&](int column, Arrow arrow) {
        std::vector<Arrow> all(static_cast<std::size_t>(form->DBGrid1.ColumnCount()), Arrow::None);
        all[static_cast<std::size_t>(column)] = arrow;
        return all;
    };
    const int company = form->DBGrid1.ColumnOf("Company");
    EXPECT_EQ(arrows(), only(0, Arrow::Up)); // the directory opens sorted by last name
    // A click on the sorted column turns the direction, a click on another one keeps it: last name
    // goes from up to down, company starts down and then turns up, and the last column starts up.
    ClickTitle(0);
    EXPECT_EQ(arrows(), only(0, Arrow::Down));
    ClickTitle(company);
    EXPECT_EQ(arrows(), only(company, Arrow::Down));
    ClickTitle(company);
    EXPECT_EQ(arrows(), only(company, Arrow::Up));
    ClickTitle(18); // the last column, as every other
    EXPECT_EQ(arrows(), only(18, Arrow::Up));
}

TEST_F(MainWindowTest, TitleClicksChangeTheOrderShown) {
    Start();
    for (const char* name : {"Clark", "adams", "Brown"})
        AddContact(name, "X");
    ClickTitle(0);
    EXPECT_EQ(ContactData->DataSet().IndexName(), "LastNameDesc");
    EXPECT_EQ(GridText(0, 0), "Clark");
    EXPECT_EQ(GridText(2, 0), "adams");
    ClickTitle(0);
    EXPECT_EQ(GridText(0, 0), "adams");

}

// Every column's title, clicked twice by the pointer, sorts by it one way, then the other, from either
// direction, and says nothing. LastName, current at the start, comes last.
TEST_F(MainWindowTest, EveryColumnTitleSortsBothWays) {
    Start();
    AddContact("Clark", "X");
    AddContact("adams", "Y");
    const int columns = static_cast<int>(ContactData->FieldNames().size());
    for (int step = 1; step <= columns; ++step) {
        // The remainder puts column 0 last: with 19 columns, steps 1 to 18 take columns 1 to 18
        // and step 19 takes 19 % 19 = 0.
        const int column = step % columns;
        const std::string& name = ContactData->FieldNames()[static_cast<std::size_t>(column)];
        // The first click on a new column keeps the direction, the second turns it. Step 1 begins
        // ascending and gives FirstName, then FirstNameDesc; step 2 begins descending and gives
        // CompanyDesc, then Company.
        const bool wasDescending = ContactData->DataSet().IndexName().ends_with("Desc");
        ClickTitle(column);
        EXPECT_EQ(ContactData->DataSet().IndexName(), wasDescending ? name + "Desc" : name);
        ClickTitle(column);
        EXPECT_EQ(ContactData->DataSet().IndexName(), wasDescending ? name : name + "Desc");
        if (step % 2 == 0)
            ClickTitle(column); // so that the next column starts from the other direction
    }
    // Step 19 is odd, so LastName gets no third click. It begins descending and its second click
    // leaves the order ascending, with adams on top.
    EXPECT_EQ(GridText(0, 0), "adams");
    EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
}

TEST_F(MainWindowTest, UnusableTableFileIsKeptAsideAndAnEmptyTableOpens) {
    const std::string table = TForm1::TablePath();
    WriteFile(table, "this is no table");
    Start();
    ASSERT_EQ(seam.Log().size(), 1u);
    const std::string& message = seam.Log()[0];
    EXPECT_NE(message.find(table), std::string::npos) << message;
    EXPECT_NE(message.find(table + ".damaged"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(table + ".damaged"), "this is no table");
    ASSERT_NE(ContactData, nullptr);
    EXPECT_EQ(form->DBGrid1.RowCount(), 0);

    AddContact("Smith", "Ann");
    Command(*form->Save1);
    // Saving writes a new table under the old name and must not touch the copy put aside.
    EXPECT_EQ(ReadFile(table + ".damaged"), "this is no table");
    Restart();
    EXPECT_EQ(form->DBGrid1.RowCount(), 1);
}

TEST_F(MainWindowTest, DetailEditorsSitInTwoColumnsInTabOrder) {
    TForm1& f = Start();
    f.PageControl1.SetActivePage(f.tab_detail);
    EXPECT_EQ(f.DBEdt_LastName->Left(), 104);
    EXPECT_EQ(f.DBEdt_LastName->Top(), 16);
    // Tops are 16 plus 24 per row, so the last of the ten rows is at 16 + 24 * 9 = 232. The
    // address editor takes two rows: 21 for one editor and 24 for the second row make 45.
    EXPECT_EQ(f.DBEdt_keywords->Top(), 16 + 24 * 9);
    // The right column where designed, or further right where a label in the system's font needs the room.
    EXPECT_GE(f.DBEdt_ExeName->Left(), 384);
    EXPECT_EQ(f.DBEdt_ExeName->Left(), f.DBEdt_MeetingDate->Left());
    EXPECT_GT(f.DBEdt_MeetingLocal->Left(), f.Labels[11]->Left() + f.Labels[11]->Width());
    EXPECT_EQ(f.DBEdt_ExeName->Top(), 16 + 24 * 9); // below the two rows of the address
    EXPECT_EQ(f.DBEdt_address->Height(), 21 + 24);
    EXPECT_EQ(f.DBEdt_zip->Width(), 161);
    EXPECT_EQ(f.DBEdt_zip->Height(), 21);
    EXPECT_EQ(f.Labels[0]->Caption(), "Last Name:");
    EXPECT_EQ(f.Labels[0]->Top(), 20);
    EXPECT_EQ(f.DBEdt_zip->MaxLength(), 10);
    // Tab from the last editor of the left column goes to the first of the right one.
    HWND next = GetNextDlgTabItem(f.Handle(), f.DBEdt_keywords->Handle(), FALSE);
    EXPECT_EQ(next, f.DBEdt_MeetingDate->Handle());
}

// A help file beside the program is shown at its contents; without one, the user guide page opens, and
// where nothing can open it the user is told where it is.
TEST_F(MainWindowTest, HelpContentsShowsTheHelpFileOrElseTheUserGuide) {
    Start();
    const std::string help = TForm1::HelpPath(), guide = TForm1::GuidePath();
    // With both files gone, four rounds follow: neither file gives the message that the guide is
    // missing; the guide alone is opened; refused, it is followed by the message saying where it
    // is; and with a help file present the help is shown and the guide left alone.
    DeleteFileA(help.c_str());
    DeleteFileA(guide.c_str());
    Command(*form->Contents1);
    WriteFile(guide, "<!DOCTYPE html>");
    Command(*form->Contents1);
    seam.RefuseOpen();
    user::Keys({VK_F1});
    WriteFile(help, "help");
    Command(*form->Contents1);
    DeleteFileA(help.c_str());
    DeleteFileA(guide.c_str());
    EXPECT_EQ(seam.Log(),
              (std::vector<std::string>{"Message: The user guide " + guide + " is missing.", "Open: " + guide,
                                        "Open: " + guide,
                                        "Message: The user guide could not be opened: no program is set to show "
                                        "web pages. It is the page " + guide + ", which any web browser opens.",
                                        "Help: " + help + "#0"}));
}

// The user guide's tables name every item of the menu bar and of the contact menu.
TEST_F(MainWindowTest, TheUserGuideTablesNameEveryMenuItem) {
    Start();
    const std::string tables = guide::TableText(VNTR_USER_GUIDE);
    const auto caption = [](const MenuItem& item) { return item.Caption(); };
    EXPECT_EQ(guide::MissingItems(form->MainMenu1, tables, caption), std::vector<std::string>{});
    EXPECT_EQ(guide::MissingItems(form->PopupMenu1, tables, caption), std::vector<std::string>{});
}

TEST_F(MainWindowTest, MenuBarCarriesTheShortcuts) {
    Start();
    char text[64] = "";
    HMENU bar = GetMenu(form->Handle());
    // The text after the tab is the shortcut shown at the right of the menu. Copy's caption ends
    // in a space, which the comparison includes.
    GetMenuStringA(bar, form->Copy1->Id(), text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Copy \tCtrl+C");
    GetMenuStringA(bar, form->Exit1->Id(), text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Exit\tCtrl+Q");
    GetMenuStringA(bar, form->Contents1->Id(), text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "C&ontents\tF1");
    // An item that is not in the bar would fail here as well, since GetMenuState then returns -1,
    // which has every bit set.
    EXPECT_FALSE(GetMenuState(bar, form->AddaCard1->Id(), MF_BYCOMMAND) & MF_GRAYED);
}

} // namespace
