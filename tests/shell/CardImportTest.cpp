/*
 * These tests import business cards into the contact table, mostly by dropping files on the main
 * window and otherwise through "Add a card", and check the record, the detail editors and the
 * messages shown. A successful import leaves its record in insert state, so tests call Post before
 * they count records or compare stored values. The expected texts come from card descriptions,
 * which ExpectCard compares field by field with the current record. Failed imports are checked for
 * their message and for leaving the table in the state it had. Answers to questions and file
 * dialogs are given to the seam before the action that asks for them.
 */
#include "tests/support/MainWindowFixture.h"
#include "directory/cards/VCGResource.h"
#include "platform/DateTime.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenShown.h"
#include "card/CardDescription.h"
#include <fstream>
#include <shlobj.h>

namespace {

using dataset::DataSetState;
using Log = std::vector<std::string>;

// The seam logs a message box as "Message: " and its text, so this is compared with whole log
// entries.
const std::string kNotACard = "Message: This Card you dropped is a demo version or was not a Card.";

// Binary mode keeps the bytes as they are in the file, with no translation of line ends.
CardDescription DescriptionAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ParseCardDescription(in, path);
}

CardDescription Description(const std::string& file) {
    return DescriptionAt(MainWindowTest::Fixture(file));
}

// Offers two views of a contact: ExpectCard reads the current record of the table, ContactTexts
// reads what the editors show, which may not be posted yet.
class CardImportTest : public StartedMainWindowTest {
protected:
    bool OnDetailPage() { return form->PageControl1.ActivePage() == &form->tab_detail; }

    // The current record holds the card's fields, each cut to its size, and the card's path.
    void ExpectCard(const CardDescription& card, const std::string& path) {
        // Position i links the two lists: CardStringId[i] names the table field that takes
        // card.Fields[i], so both must keep the same order. Position 4, for example, is the mail.
        for (std::size_t i = 0; i < CardStringId.size(); ++i) {
            const dataset::Field& field = Table().FieldByName(CardStringId[i].Field);
            // A field of size 50 is expected to hold the first 50 characters of a longer text; a
            // shorter text is compared whole.
            EXPECT_EQ(field.Text(), card.Fields[i].substr(0, static_cast<std::size_t>(field.Size())))
                << field.Name();
        }
        EXPECT_EQ(Value("ExeName"), path);
        // A card has no values for these fields, so anything in them would have come from another
        // record.
        for (const char* untouched : {"MeetingDate", "MeetingLocal", "DirectPhone", "KeyWords"})
            EXPECT_EQ(Value(untouched), "") << untouched;
    }
    // The texts the detail editors show, the meeting date and the card's path left out.
    std::vector<std::string> ContactTexts() {
        // Reads the editors and not the table, so it also works while a record is still being
        // inserted or when there is none.
        std::vector<std::string> texts;
        for (winui::db::DBEdit* editor :
             {form->DBEdt_company, form->DBEdt_FirstName, form->DBEdt_LastName, form->DBEdt_title,
              form->DBEdt_mail, form->DBEdt_address, form->DBEdt_Phone, form->DBEdt_fax, form->DBEdt_paget,
              form->DBEdt_zip, form->DBEdt_city, form->DBEdt_state, form->DBEdt_country,
              form->DBEdt_MeetingLocal, form->DBEdt_homepage, form->DBEdt_directPhone, form->DBEdt_keywords})
            texts.push_back(editor->Text());
        return texts;
    }
    // One empty text for each of the 17 editors listed in ContactTexts. The vectors are compared
    // whole, so an editor added there needs a higher number here.
    const std::vector<std::string> kNoTexts = std::vector<std::string>(17);
};

TEST_F(CardImportTest, ACardFillsANewRecordThatStaysInInsertState) {
    const std::string path = Fixture("import-sample.exe");
    EXPECT_EQ(Drop({path}), 0);
    EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
    EXPECT_TRUE(OnDetailPage());
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    EXPECT_EQ(form->DBEdt_ExeName->Text(), path);

    // Up to here the contact exists only as the record being inserted; the post makes it one that
    // is counted.
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 1);
    CardDescription sample = Description("sample.card");
    ExpectCard(sample, path);
    // Says outright that these three are empty, whatever the description file holds.
    for (const char* missing : {"Phone", "Fax", "Paget"})
        EXPECT_EQ(Value(missing), "") << missing;
}

// Cards made before the fields resource import their string tables exactly as before: the sample's, every
// character's, and a card of the previous release, whose texts have the accents its fields could not.
TEST_F(CardImportTest, CardsMadeBeforeTheFieldsResourceImportTheirStringTablesAsBefore) {
    const std::pair<std::string, CardDescription> cards[] = {
        {Fixture("import-sample.exe"), Description("sample.card")},
        {Fixture("import-full.exe"), Description("every-character.card")},
        {VNTR_OLD_RELEASE_CARD, DescriptionAt(VNTR_OLD_RELEASE_DESCRIPTION)},
    };
    for (const auto& [path, card] : cards) {
        // Each card is posted before the next is dropped, so the three give three records and
        // ExpectCard sees the one just imported.
        Drop({path});
        EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
        Table().Post();
        ExpectCard(card, path);
    }
    EXPECT_EQ(Value("LastName"), "Wroblewski");
    EXPECT_EQ(Table().RecordCount(), 3);
}

// The card of six scripts, into a fresh directory: every field as typed. Then the card of the previous release,
// the same owner in plain letters, with Update: the values it has only without their accents stay as they were,
// its other values are taken.
TEST_F(CardImportTest, ACardOfSixScriptsImportsAsTypedAndAnUpdateInPlainLettersKeepsTheAccents) {
    Drop({VNTR_SIX_SCRIPTS_CARD});
    EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
    Table().Post();
    ExpectCard(DescriptionAt(VNTR_SIX_SCRIPTS_DESCRIPTION), VNTR_SIX_SCRIPTS_CARD);

    // The question comes up while the drop is being handled, so the answer has to be ready before
    // it.
    seam.AnswerAsk(0); // Update
    Drop({VNTR_OLD_RELEASE_CARD});
    ASSERT_EQ(seam.Log().size(), 1u);
    // The question names the owner as the directory has it, with accents, and not as the dropped
    // card spells it. Only the beginning is compared.
    EXPECT_TRUE(seam.Log()[0].starts_with("Ask: The owner of this card is already in the directory:\n    "
                                          "Łukasz Wróblewski, Fabryka Łódź <l.wroblewski@fabryka.example>"))
        << seam.Log()[0];
    Table().Post();
    // Update changes the contact already there and adds no second one.
    ASSERT_EQ(Table().RecordCount(), 1);
    std::array<std::string, 14> fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = Value(std::string(CardStringId[i].Field).c_str());
    // Both outcomes show in one record: company, names and city keep their accents, while the
    // title and the state are in plain letters.
    EXPECT_EQ(fields, (std::array<std::string, 14>{"Fabryka Łódź", "Łukasz", "Wróblewski", "Kierownik sprzedazy",
                                                   "l.wroblewski@fabryka.example", "ul. Piotrkowska 12",
                                                   "+48 42 123 45 67", "", "", "90-001", "Łódź", "lodzkie", "Polska",
                                                   "http://fabryka.example/"}));
    // The path follows the card imported last, even where the older texts were kept.
    EXPECT_EQ(Value("ExeName"), VNTR_OLD_RELEASE_CARD);
}

TEST_F(CardImportTest, TheWindowTakesTheKeyboardFromTheWindowTheCardCameFrom) {
    // A second window takes the foreground first; otherwise the main window might already have it
    // and the test would prove nothing.
    winui::Form other({.caption = "a folder", .bounds = {0, 0, 200, 100}});
    other.Show();
    SetForegroundWindow(other.Handle());
    ASSERT_EQ(GetForegroundWindow(), other.Handle());
    Drop({Fixture("import-sample.exe")});
    EXPECT_EQ(GetForegroundWindow(), form->Handle());
    HWND focus = GetFocus();
    // The focus may be on the window or on one of its controls; which one is left open.
    EXPECT_TRUE(focus == form->Handle() || IsChild(form->Handle(), focus));
}

TEST_F(CardImportTest, WhatIsNoCardIsToldAndLeavesTheTableAsItWas) {
    TempFile text("Dear friend,\r\nthis is no card.\r\n");
    Drop({text.Path()});
    EXPECT_EQ(seam.Log(), Log{kNotACard});
    // The window turns to the detail page even when the import fails.
    EXPECT_TRUE(OnDetailPage());
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Table().RecordCount(), 0);
}

// A failed import leaves no record behind, so the next import or a save cannot post one that holds only
// the path of what was dropped.
TEST_F(CardImportTest, WhatGivesNoContactLeavesNoRecordBehind) {
    for (const char* name : {"import-no-resources.exe", "import-empty.exe"}) {
        // Each file has to give its own message, so the one from the round before is removed.
        seam.Clear();
        Drop({Fixture(name)});
        EXPECT_EQ(seam.Log(), Log{kNotACard}) << name;
        EXPECT_EQ(Table().State(), DataSetState::Browse) << name;
        EXPECT_EQ(ContactTexts(), kNoTexts) << name;
        EXPECT_EQ(form->DBEdt_ExeName->Text(), "") << name;
    }
    // A good card and a save follow the two failures. Had either left a record behind, the saved
    // table would hold more than one.
    Drop({Fixture("import-sample.exe")});
    PressKeys({VK_CONTROL, 'S'});
    // A second table object opened on the same path reads what was written to disk, not what the
    // window has in memory.
    TVNTRData saved(TForm1::TablePath());
    ASSERT_EQ(saved.DataSet().RecordCount(), 1);
    EXPECT_EQ(saved.DataSet().FieldByName("ExeName").Text(), Fixture("import-sample.exe"));
}

// The imported contact is part of the work before it is validated: Save posts it.
TEST_F(CardImportTest, AnImportedCardIsSavedByCtrlSWithoutValidate) {
    Drop({Fixture("import-sample.exe")});
    // The record is still in insert state here, as nothing has posted it.
    PressKeys({VK_CONTROL, 'S'});
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_FALSE(ContactData->HasChanges());
    TVNTRData saved(TForm1::TablePath());
    ASSERT_EQ(saved.DataSet().RecordCount(), 1);
    EXPECT_EQ(saved.DataSet().FieldByName("LastName").Text(), "Dupont");
}

TEST_F(CardImportTest, AnImportThatFailsForAnotherReasonThanTheCardSaysWhy) {
    // A card another program holds open, sharing nothing.
    const std::string held = winui::app().ExeFolder() + "held.exe";
    ASSERT_TRUE(CopyFileA(Fixture("import-sample.exe").c_str(), held.c_str(), FALSE));
    // A share mode of 0 makes any other attempt to open the file fail until this handle is closed.
    // The handle is closed right after the drop, as the copy could not be deleted before.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Drop({held});
    CloseHandle(holder);
    DeleteFileA(held.c_str());
    EXPECT_EQ(seam.Log(), Log{"Message: The file '" + held +
                              "' cannot be opened (it may be in use by another program), so no card was imported."});
    EXPECT_EQ(Table().State(), DataSetState::Browse);

    // The contact being edited holds a date the table refuses: it stays as it is.
    PostContact({{"LastName", "Before"}});
    Table().Edit();
    // The import has to post the contact being edited before it can start its own record. This
    // text is no date, so the post is refused and the import must stop there.
    form->DBEdt_MeetingDate->SetEditText("no date");
    seam.Clear();
    Drop({Fixture("import-sample.exe")});
    EXPECT_EQ(seam.Log(), Log{"Message: No card was imported: the contact being edited cannot be kept: "
                              "'no date' is not a valid date and time"});
    // The edit stays open with the refused text in place, so nothing the user typed is lost.
    EXPECT_EQ(Table().State(), DataSetState::Edit);
    EXPECT_EQ(form->DBEdt_MeetingDate->Text(), "no date");
    EXPECT_EQ(form->DBEdt_LastName->Text(), "Before");
}

TEST_F(MainWindowTest, ACardDroppedWithoutATableSaysThatNoTableIsOpen) {
    // The table file is held from before the start, so the window comes up without a table and
    // ContactData stays null. Letting the file go afterwards does not open the table by itself, so
    // the drop still finds none.
    WriteFile(TForm1::TablePath(), "held");
    HANDLE holder = CreateFileA(TForm1::TablePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Start();
    CloseHandle(holder);
    ASSERT_EQ(ContactData, nullptr);
    // Removes whatever the start logged, so that only the message of the drop is compared.
    seam.Clear();
    Drop({Fixture("import-sample.exe")});
    EXPECT_EQ(seam.Log(), Log{"Message: No card was imported: No contact table is open: reload once Data.dat "
                              "can be read."});
}

// A path the contact cannot keep whole is told; the card's fields are imported all the same.
TEST_F(CardImportTest, ACardPathLongerThanItsFieldIsToldAndTheFieldsImported) {
    // Paths of the A calls end before 260 characters: a folder that makes the card's path 258 long.
    const std::string base = winui::app().ExeFolder() + "long-";
    const std::string name = "\\card.exe";
    // Fills the path up to 258 characters. With a base of 40 and the 9 of the name, 258 - 40 - 9
    // gives 209 times 'x'. The base must stay below 249 characters, because the subtraction is
    // unsigned and would wrap.
    const std::string folder = base + std::string(258 - base.size() - name.size(), 'x');
    const std::string path = folder + name;
    ASSERT_EQ(path.size(), 258u);
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(Fixture("import-sample.exe").c_str(), path.c_str(), FALSE));
    Drop({path});
    // The file and its folder are removed before the checks, so a failed ASSERT does not leave
    // them on the disk.
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_EQ(seam.Log()[0], "Message: The card's path is longer than the 255 characters a contact can keep, so "
                             "\"Show me the card\" will not find the card later. Its fields were imported; the "
                             "path kept is cut:\n" + path);
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    Table().Post();
    // Three of the 258 characters are lost, so the kept path ends in "card." without its "exe".
    ExpectCard(Description("sample.card"), path.substr(0, 255));
}

// While a box of the program is open the window is disabled: a drop is let go, nothing imported under it.
int dropsTried = 0;
// One entry for each drop tried: the number of the table's state, a blank and the count of
// records.
std::vector<std::string> stateDuringDrop;

// Runs while a box is open, drops a card on the window that owns the box, notes the state of the
// table and then closes the box. One function serves both boxes: No answers the save question and
// OK the message. The answers are posted, not sent, so they are handled after this function has
// returned.
void DropIntoTheOpenBox(HWND box) {
    ++dropsTried;
    SendDrop(GetWindow(box, GW_OWNER), {MainWindowTest::Fixture("import-sample.exe")});
    stateDuringDrop.push_back(std::to_string(static_cast<int>(ContactData->DataSet().State())) + " " +
                              std::to_string(ContactData->DataSet().RecordCount()));
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(CardImportTest, DropsWhileABoxIsOpenAreRefused) {
    // Returns the seam that was in use, which is put back further down so that the rest of the
    // test runs with it again.
    winui::Seam* recording = winui::installSeam(nullptr); // the real boxes
    dropsTried = 0;
    stateDuringDrop.clear();
    // The save question of Reload, then the message of a file that is no card.
    PostContact({{"LastName", "Unsaved"}});
    {
        // Watches only within this block, so that each of the two boxes has its own watcher.
        const user::WhenShown question(user::TopWindow("#32770", nullptr), DropIntoTheOpenBox);
        Command(*form->Refreh1);
    }
    TempFile text("no card");
    {
        const user::WhenShown message(user::TopWindow("#32770", nullptr), DropIntoTheOpenBox);
        Drop({text.Path()});
    }
    winui::installSeam(recording);
    EXPECT_EQ(dropsTried, 2);
    const std::string browse = std::to_string(static_cast<int>(DataSetState::Browse));
    // During the question the unsaved contact is still there, so the count is 1. The answer No
    // lets the reload drop it, so the count is 0 when the message comes up. A card accepted in
    // either box would show as another state or count.
    EXPECT_EQ(stateDuringDrop, (Log{browse + " 1", browse + " 0"}));
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Table().RecordCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(CardImportTest, OfThreeCardsDroppedAtOnceOnlyTheLastIsImported) {
    const std::string last = Fixture("import-sample.exe");
    Drop({Fixture("import-full.exe"), Fixture("import-empty.exe"), last});
    // import-empty.exe gives a message when dropped alone, so an empty log shows that it was not
    // even tried here.
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(form->FileDrag1.FileCount(), 3);
    Table().Post();
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(Value("ExeName"), last);
}

TEST_F(CardImportTest, ARecordBeingEditedIsPostedWithItsTextsFirst) {
    PostContact({{"LastName", "Before"}});
    Table().Edit();
    form->DBEdt_LastName->SetEditText("Edited");
    Drop({Fixture("import-sample.exe")});
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 2);
    std::vector<std::string> lastNames;
    for (int row = 0; row < Table().RowCount(); ++row)
        lastNames.push_back(Table().RowText(row, Table().FieldByName("LastName").Index()));
    // "Edited" in place of "Before" shows that the text typed in the editor went into the post the
    // import made. "Dupont" comes first although it was posted last.
    EXPECT_EQ(lastNames, (std::vector<std::string>{"Dupont", "Edited"}));
}

TEST_F(CardImportTest, TwoCardsOneAfterTheOtherGiveTwoCompleteContacts) {
    const std::string first = Fixture("import-full.exe"), second = Fixture("import-sample.exe");
    Drop({first});
    // No post stands between the drops: the second import itself has to post the record of the
    // first. Only the last record needs the Post below.
    Drop({second});
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 2);
    Table().First();
    for (int i = 0; i < 2; ++i, Table().Next()) {
        // The path tells which card a record came from, so the test does not depend on the order
        // of the records.
        bool isFirst = Value("ExeName") == first;
        ExpectCard(Description(isFirst ? "every-character.card" : "sample.card"), isFirst ? first : second);
    }
    EXPECT_TRUE(seam.Log().empty());
}

TEST_F(CardImportTest, ACardTextEndsAtACharacterOfCodeZero) {
    Drop({Fixture("import-zero.exe")});
    EXPECT_TRUE(seam.Log().empty());
    EXPECT_EQ(form->DBEdt_LastName->Text(), "Zero");
    EXPECT_EQ(form->DBEdt_city->Text(), "Zero");
}

TEST_F(CardImportTest, AMailLongerThanItsFieldIsCutWhenPosted) {
    Drop({Fixture("import-long-mail.exe")});
    const std::string mail = Description("long-mail.card").Fields[4];
    ASSERT_GT(mail.size(), 50u);
    // Until the post the editor shows the mail in full; the cut to 50 characters comes with the
    // post.
    EXPECT_EQ(form->DBEdt_mail->Text(), mail);
    Table().Post();
    EXPECT_EQ(Value("Mail"), mail.substr(0, 50));
}

TEST_F(CardImportTest, TheCardFileIsClosedAfterwardsWhetherItWasACardOrNot) {
    for (const char* name : {"import-sample.exe", "import-no-resources.exe"}) {
        std::string copy = winui::app().ExeFolder() + "copy-of-" + name;
        ASSERT_TRUE(CopyFileA(Fixture(name).c_str(), copy.c_str(), FALSE));
        Drop({copy});
        // Windows refuses to delete a file that is mapped as a program image or open without
        // delete sharing, so a successful delete shows that the import let go of it.
        EXPECT_TRUE(DeleteFileA(copy.c_str())) << name << " is still open";
        // Drops the record of the sample card, so the next import has none to post first.
        Table().Cancel();
    }
}

// The file dialog of "Add a card" is cancelled every time.
class CancellingSeam : public winui::RecordingSeam {
public:
    // Keeps the title itself and does not call the base class, so the dialog leaves no entry in
    // the log and any entry there is something else the program showed.
    std::optional<std::string> ChooseFile(HWND, const std::string& title, const std::string&) override {
        titles.push_back(title);
        return std::nullopt;
    }
    std::vector<std::string> titles;
};

TEST_F(CardImportTest, CancellingAddACardChangesAndShowsNothing) {
    // Takes the program's calls from its construction on, in place of the seam of the fixture.
    CancellingSeam cancelling;
    Command(*form->AddaCard1);
    // The second way to the dialog is a click on the AddCard control, so the same title is
    // expected twice.
    SendMessageA(form->AddCard.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(form->AddCard.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(cancelling.titles,
              (Log{"Choose a Vantoro business card...", "Choose a Vantoro business card..."}));
    EXPECT_TRUE(cancelling.Log().empty());
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_FALSE(OnDetailPage());
}

TEST_F(CardImportTest, AddACardImportsTheChosenFile) {
    const std::string path = Fixture("import-sample.exe");
    seam.AnswerChooseFile(path);
    Command(*form->AddaCard1);
    // Comparing the whole log shows that the dialog came up once and that no message followed.
    EXPECT_EQ(seam.Log(), Log{"ChooseFile: Choose a Vantoro business card..."});
    EXPECT_EQ(form->DBEdt_LastName->Text(), "Dupont");
    EXPECT_EQ(form->DBEdt_ExeName->Text(), path);
}

TEST_F(CardImportTest, DetailEmptinessLeavesOutTheDateAndThePath) {
    Table().Insert();
    EXPECT_TRUE(form->IsDetailEmpty());
    form->DBEdt_ExeName->SetEditText("C:\\card.exe");
    form->DBEdt_MeetingDate->SetEditText("1/2/2003");
    // A path and a date alone still count as empty; a single keyword is enough to change that.
    EXPECT_TRUE(form->IsDetailEmpty());
    form->DBEdt_keywords->SetEditText("fair");
    EXPECT_FALSE(form->IsDetailEmpty());
}

TEST_F(CardImportTest, ClearDetailBlanksTheContactAndDatesItToday) {
    Drop({Fixture("import-full.exe")});
    // A card does not fill the keywords, so they are typed here to show that clearing also reaches
    // what the user added.
    form->DBEdt_keywords->SetEditText("fair");
    form->ClearDetail();
    EXPECT_EQ(ContactTexts(), kNoTexts);
    EXPECT_EQ(form->DBEdt_MeetingDate->Text(), platform::DateToText(platform::Today()));
    // The path of the card is the one text that clearing leaves as it was.
    EXPECT_EQ(form->DBEdt_ExeName->Text(), Fixture("import-full.exe"));
}

// The dialog opens in the user's documents the first time, then in the folder the last card came
// from, which the user's own settings keep.
TEST_F(CardImportTest, AddACardOpensWhereTheLastCardCameFrom) {
    const char* const userKey = "Software\\ZezadodezeVantoro";
    // Deletes what earlier runs kept, so that the first dialog finds no last folder. A run that
    // broke off before its own cleanup does no harm either.
    RegDeleteTreeA(HKEY_CURRENT_USER, userKey);
    char documents[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    const std::string fixtures = winui::app().ExeFolder() + "fixtures";
    // The same card is chosen in both rounds. The first dialog opens in the documents, and its
    // import makes the card's folder the start of the second.
    for (const std::string& opened : {std::string(documents), fixtures}) {
        seam.AnswerChooseFile(Fixture("import-sample.exe"));
        Command(*form->AddaCard1);
        EXPECT_EQ(seam.ChooseFileFolder(), opened);
        // The folder stays remembered although the imported record is thrown away.
        Table().Cancel();
    }
    char kept[MAX_PATH] = "";
    // Gives the size of the buffer on the way in and receives the number of bytes read on the way
    // out.
    DWORD size = sizeof kept;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\ZezadodezeVantoro\\VantoroDir", "LastCardFolder",
                           RRF_RT_REG_SZ, nullptr, kept, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(kept, fixtures);
    RegDeleteTreeA(HKEY_CURRENT_USER, userKey);
}

} // namespace
