// Nothing typed is lost on the way out: Save, Reload, Exit and the end of a Windows session first end the
// contact being typed, and a contact the table refuses keeps the window.
#include "tests/support/MainWindowFixture.h"

using namespace winui;

namespace {

const std::string kSaveQuestion = "YesNoCancel: Do you want to save ?";

// The last names in Data.dat as a fresh start of the window shows them.
std::vector<std::string> SavedLastNames() {
    // The file is opened a second time, apart from the window's own table, so what is read is what
    // was written. The rows come by last name: Jones before Smith, although Smith was saved first.
    TVNTRData saved(TForm1::TablePath());
    std::vector<std::string> names;
    for (int row = 0; row < saved.DataSet().RowCount(); ++row)
        names.push_back(saved.DataSet().RowText(row, 0));
    return names;
}

// Add a contact and type a name, without Validate.
void TypeNewContact(TForm1& form, const std::string& lastName) {
    SendMessageA(form.Handle(), WM_COMMAND, form.Addacontact1->Id(), 0);
    form.DBEdt_LastName->SetFocus();
    // The letters go in as typed characters and nothing posts the contact, so the table is left in
    // its Insert state. The cast keeps a character above 127 from becoming a negative value.
    for (char c : lastName)
        SendMessageA(form.DBEdt_LastName->Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

TEST_F(MainWindowTest, ATypedContactIsSavedByCtrlSAndByTheQuestionOfCtrlQ) {
    Start();
    TypeNewContact(*form, "Smith");
    PressKeys({VK_CONTROL, 'S'});
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(SavedLastNames(), std::vector<std::string>{"Smith"});

    TypeNewContact(*form, "Jones");
    seam.AnswerYesNoCancel(Answer::Yes);
    PressKeys({VK_CONTROL, 'Q'});
    EXPECT_EQ(seam.Log(), std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(form->Handle(), nullptr);
    MSG quit;
    // Closing leaves WM_QUIT in the thread's queue; it is taken out so that the message loop of a
    // later test does not end at once.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(SavedLastNames(), (std::vector<std::string>{"Jones", "Smith"}));
}

TEST_F(MainWindowTest, ReloadFirstEndsTheTypedContact) {
    Start();
    TypeNewContact(*form, "Smith");
    seam.AnswerYesNoCancel(Answer::Yes);
    Command(*form->Refreh1);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{kSaveQuestion});
    // The answer Yes has to save before the table is read again, otherwise the typed contact would
    // be gone from the grid.
    EXPECT_EQ(form->DBGrid1.RowCount(), 1);
    EXPECT_EQ(GridText(0, 0), "Smith");
}

TEST_F(MainWindowTest, AContactWithABadDateKeepsTheWindowTheFocusAndTheText) {
    Start();
    TypeNewContact(*form, "Smith");
    db::DBEdit& date = *form->DBEdt_MeetingDate;
    date.SetFocus();
    // Selecting everything lets the typed text replace the date that entering an empty meeting
    // date fills in.
    SendMessageA(date.Handle(), EM_SETSEL, 0, -1);
    for (char c : std::string("13/45/2020"))
        SendMessageA(date.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    const std::string refusal =
        "Message: The contact being edited cannot be kept: '13/45/2020' is not a valid date and time";
    // Save, Reload and Exit meet the same refusal, without the question about saving. The log is
    // cleared for each, and the Insert state shows that the contact is still being typed, neither
    // posted nor dropped.
    for (const auto& keys : {std::initializer_list<WORD>{VK_CONTROL, 'S'}, {VK_CONTROL, 'R'}, {VK_CONTROL, 'Q'}}) {
        seam.Clear();
        PressKeys(keys);
        EXPECT_EQ(seam.Log(), std::vector<std::string>{refusal});
        ASSERT_NE(form->Handle(), nullptr);
        EXPECT_EQ(GetFocus(), date.Handle());
        EXPECT_EQ(date.Text(), "13/45/2020");
        EXPECT_EQ(form->DBEdt_LastName->Text(), "Smith");
        EXPECT_EQ(Table().State(), dataset::DataSetState::Insert);
    }
    // No table file existed at the start, so none may exist now: a refused contact stops the save
    // too.
    EXPECT_EQ(GetFileAttributesA(TForm1::TablePath().c_str()), INVALID_FILE_ATTRIBUTES);

    SendMessageA(date.Handle(), EM_SETSEL, 0, -1);
    // A valid date whether the day or the month comes first, while the 45 in the refused one is
    // neither a day nor a month.
    for (char c : std::string("1/2/2020"))
        SendMessageA(date.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    seam.Clear();
    seam.AnswerYesNoCancel(Answer::Yes);
    PressKeys({VK_CONTROL, 'Q'});
    EXPECT_EQ(seam.Log(), std::vector<std::string>{kSaveQuestion});
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(SavedLastNames(), std::vector<std::string>{"Smith"});
}

// Logging off asks as closing does, once; the end of the session then asks and saves nothing more.
TEST_F(MainWindowTest, LoggingOffAsksWhetherToSaveOnce) {
    Start();
    TypeNewContact(*form, "Smith");
    seam.AnswerYesNoCancel(Answer::Yes);
    // TRUE lets the session end. The question and the save belong to this message, so the file is
    // complete before Windows goes on.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(SavedLastNames(), std::vector<std::string>{"Smith"});
    const std::string saved = ReadFile(TForm1::TablePath());

    // Neither the end of the session nor a close after it may ask or write again: still one
    // question, the same bytes, and no backup file.
    SendMessageA(form->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{kSaveQuestion});
    EXPECT_EQ(ReadFile(TForm1::TablePath()), saved);
    EXPECT_EQ(GetFileAttributesA((TForm1::TablePath() + ".backup1").c_str()), INVALID_FILE_ATTRIBUTES);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(MainWindowTest, ALogOffAnsweredNoSavesNothingAndAContactThatCannotBeKeptHoldsTheSession) {
    Start();
    TypeNewContact(*form, "Smith");
    seam.AnswerYesNoCancel(Answer::No);
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(GetFileAttributesA(TForm1::TablePath().c_str()), INVALID_FILE_ATTRIBUTES);
    // Another program ended the log-off: the work is still there, and still counted.
    SendMessageA(form->Handle(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(ContactData->HasChanges());

    Table().Edit();
    form->DBEdt_MeetingDate->SetEditText("no date");
    seam.Clear();
    // FALSE asks Windows to hold the log-off, because the contact now being edited has a date that
    // cannot be posted.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_TRUE(seam.Log()[0].starts_with("Message: The contact being edited cannot be kept: 'no date'"));
}

// Another copy of the program saved Data.dat since this one loaded it: nothing is overwritten unasked.
TEST_F(MainWindowTest, SavingOverAnotherCopysSaveAsksNamingBothFiles) {
    const std::string table = TForm1::TablePath();
    Start();
    AddContact("Mine", "A");
    {
        // A second table object on the same file plays the other copy. It saves after Start has
        // loaded the window's table, which is the order that makes the window's save a conflict.
        TVNTRData other(table);
        other.DataSet().Insert();
        other.DataSet().FieldByName("LastName").SetText("Theirs");
        other.DataSet().Post();
        other.Save();
    }
    const std::string theirs = ReadFile(table);
    const std::string question = "Confirm: '" + table +
                                 "' was changed by another copy of the program since this copy started.\n\n"
                                 "Keep your version? The other copy's version is first kept as '" +
                                 table + ".other-copy'.\nAnswer No to save nothing now.";
    seam.AnswerConfirm(false);
    Command(*form->Save1);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{question});
    // No leaves the other version on disk byte for byte and the changes still pending, so the next
    // Save asks again.
    EXPECT_EQ(ReadFile(table), theirs);
    EXPECT_TRUE(ContactData->HasChanges());

    seam.Clear();
    seam.AnswerConfirm(true);
    Command(*form->Save1);
    EXPECT_EQ(seam.Log(), std::vector<std::string>{question});
    EXPECT_EQ(ReadFile(table + ".other-copy"), theirs);
    EXPECT_EQ(SavedLastNames(), std::vector<std::string>{"Mine"});
    EXPECT_FALSE(ContactData->HasChanges());
}

} // namespace
