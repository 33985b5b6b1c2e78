#include "tests/support/MainWindowFixture.h"
#include "directory/exchange/ContactFile.h"
#include "platform/DateTime.h"
#include "tests/support/ListViewText.h"
#include "tests/support/TableKeys.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenShown.h"
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using Log = std::vector<std::string>;
using exchange::Contact;
using F = exchange::ContactField;

// AnswerAsk takes the position of a button in this list, counted from 0: 0 updates, 1 adds as new,
// 2 skips and 3 cancels the import.
const std::string kAskButtons = " [&Update|&Add as new|&Skip|Cancel import]";

// Reads until the reader has no further contact. Contacts come in the order of the file, which the
// export test relies on.
std::vector<Contact> ReadContacts(const std::string& path) {
    exchange::ContactFileReader reader(path);
    std::vector<Contact> out;
    while (std::optional<Contact> c = reader.Next())
        out.push_back(std::move(*c));
    return out;
}

// A vCard of four lines, with the lines of more put before the last. Each line in more must bring
// its own line end, or END:VCARD would be joined to it.
std::string Card(const std::string& last, const std::string& first, const std::string& more = {}) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + ";" + first + ";;;\r\n" + more + "END:VCARD\r\n";
}

class ContactExchangeTest : public StartedMainWindowTest {
protected:
    std::string AskText(const std::string& existing, const std::string& incoming) {
        return "Ask: This contact is already in the directory:\n    " + existing + "\n\nThe file has:\n    " +
               incoming +
               "\n\nUpdate the contact that is there with the values of the file, add the file's as a new "
               "contact, or skip it?" +
               kAskButtons;
    }
    TempDir dir;
};

TEST_F(ContactExchangeTest, ExportWritesTheContactsShownAsVCardOrCsv) {
    PostContact({{"LastName", "Martin"}, {"FirstName", "Anne"}, {"City", "Lyon"}, {"Mail", "anne@example.fr"}});
    PostContact({{"LastName", "Moreau"}, {"FirstName", "Paul"}, {"Company", "Moreau; Fils, SA"}});
    const std::string met = platform::DateTimeToText(platform::EncodeDateTime(2024, 5, 17, 14, 30));
    PostContact({{"LastName", "Bernard"}, {"FirstName", "Luc"}, {"MeetingDate", met.c_str()}});

    const std::string vcf = dir.File("all.vcf");
    seam.AnswerChooseSaveFile(vcf, 1);
    Command(*form->ExportContacts1);
    EXPECT_EQ(seam.Log(), (Log{"ChooseSaveFile: Export contacts", "Message: 3 contacts written to '" + vcf + "'."}));
    // The dialog suggests the day's export in the user's documents.
    const platform::DateTimeParts today = platform::DecodeDateTime(platform::Today());
    char name[32];
    std::snprintf(name, sizeof name, "contacts %04d-%02d-%02d.vcf", today.year, today.month, today.day);
    EXPECT_EQ(seam.SaveSuggestion(), winui::DocumentsFolder() + name);
    EXPECT_NE(winui::DocumentsFolder(), "");
    const std::vector<Contact> all = ReadContacts(vcf);
    ASSERT_EQ(all.size(), 3u); // in the grid's order, by last name
    EXPECT_EQ(all[0][F::LastName], "Bernard");
    EXPECT_EQ(all[0][F::MeetingDate], "2024-05-17T14:30:00");
    EXPECT_EQ(all[1][F::Mail], "anne@example.fr");
    EXPECT_EQ(all[2][F::Company], "Moreau; Fils, SA");

    // Filtered down to the M's, a name without extension, the CSV type chosen in the dialog.
    Table().SetFilter("LastName = 'M*'");
    Table().SetFiltered(true);
    seam.Clear();
    const std::string csv = dir.File("some");
    seam.AnswerChooseSaveFile(csv, 2);
    Command(*form->ExportContacts1);
    EXPECT_EQ(seam.Log().back(), "Message: 2 contacts written to '" + csv + "'.");
    EXPECT_EQ(ReadFile(csv).substr(0, 22), "\xEF\xBB\xBFLastName,FirstName,");
    EXPECT_EQ(ReadContacts(csv).size(), 2u); // without an extension a file is read by what it holds
}

TEST_F(ContactExchangeTest, ImportAsksAboutAContactAlreadyThereAndSumsUp) {
    PostContact({{"LastName", "Müller"}, {"FirstName", "Jürgen"}, {"Company", "Bäckerei"}});
    const std::string path = dir.Write("friends.vcf", Card("MULLER", "Jurgen", "ORG:Backerei\r\nADR:;;;Köln;;;\r\n") +
                                                          Card("Neu", "Nina", "PHOTO:abc\r\n") +
                                                          "BEGIN:VCARD\r\nN:Half;Done;;;\r\n");
    seam.AnswerChooseFile(path);
    seam.AnswerAsk(0); // Update
    Command(*form->ImportContacts1);
    ASSERT_EQ(seam.Log().size(), 3u);
    EXPECT_EQ(seam.Log()[0], "ChooseFileOfType: Import contacts");
    EXPECT_EQ(seam.Log()[1], AskText("Jürgen Müller, Bäckerei", "Jurgen MULLER, Backerei"));
    EXPECT_EQ(seam.Log()[2], "Message: Import of 'friends.vcf':\n\n1 contact added, 1 updated, 0 skipped (already "
                             "in the directory).\n\n3 values kept as the directory has them: the file has them "
                             "without their accents or capitals.\n\n1 card or row refused:\n  line 12: a card that "
                             "has no END:VCARD\n\nLeft out, as the directory does not import them: PHOTO 1.");
    EXPECT_EQ(Table().RecordCount(), 2);
    Table().First(); // by last name: Müller (updated, its names and company kept with their accents), Neu
    EXPECT_EQ(Value("LastName"), "Müller");
    EXPECT_EQ(Value("FirstName"), "Jürgen");
    EXPECT_EQ(Value("City"), "Köln");
    EXPECT_TRUE(form->PageControl1.ActivePage() == &form->tab_List);
}

TEST_F(ContactExchangeTest, ForAllAnswersTheRestAndCancelAddsNothing) {
    PostContact({{"LastName", "Lee"}, {"FirstName", "Ann"}, {"Mail", "ann@x.org"}});
    PostContact({{"LastName", "Roe"}, {"FirstName", "Jim"}, {"Mail", "jim@x.org"}});
    const std::string path = dir.Write("again.vcf", Card("Lee", "Ann", "EMAIL:ANN@x.org\r\n") +
                                                        Card("Other", "Name", "EMAIL:jim@x.org\r\n") +
                                                        Card("New", "One"));
    seam.AnswerAsk(2, true); // Skip, for all
    form->ImportContactFile(path);
    WaitForWork();
    EXPECT_EQ(seam.Log().size(), 2u); // one question, then the summary
    EXPECT_EQ(seam.Log().back(), "Message: Import of 'again.vcf':\n\n1 contact added, 0 updated, 2 skipped "
                                 "(already in the directory).");
    EXPECT_EQ(Table().RecordCount(), 3);

    seam.Clear();
    const int changes = Table().ChangeCount();
    seam.AnswerAsk(3); // Cancel import
    form->ImportContactFile(dir.Write("more.vcf", Card("Brand", "New") + Card("Lee", "Ann")));
    WaitForWork();
    EXPECT_EQ(seam.Log(), (Log{AskText("Ann Lee <ann@x.org>", "Ann Lee"),
                               "Message: The import was cancelled: nothing was added or changed."}));
    EXPECT_EQ(Table().RecordCount(), 3);
    EXPECT_EQ(Table().ChangeCount(), changes);
}

// An import of 10,000 contacts runs on a worker thread: while it asks about the repeated contact in the
// middle of the file, every window refuses the table's commands, the bar stands where the reading is, and
// Cancel on the progress box gives the import up with nothing added.
TEST_F(ContactExchangeTest, WhileAnImportRunsTheWindowsRefuseTheTableAndCancelAddsNothing) {
    PostContact({{"LastName", "Lee"}, {"FirstName", "Ann"}});
    form->SaveDataClick();
    const int changes = Table().ChangeCount();
    std::string cards;
    for (int i = 0; i < 10'000; ++i)
        cards += i == 5'000 ? Card("Lee", "Ann") : Card("Person" + std::to_string(i), "Filler");
    const std::string path = dir.Write("many.vcf", cards);
    Tfrm_search2 search;
    form->SetSearchWindow(&search);
    form->progressDelayMs = 0;
    seam.Clear();
    seam.AnswerAsk(0);
    int bar = -1;
    bool cancelled = false;
    seam.WhileAsking([&] {
        PressTableKeys(*form, search);
        winui::ProgressBox* box = winui::RunningWork()->Box();
        ASSERT_TRUE(box && box->Shown());
        bar = box->BarPosition();
        search.Close(); // it stays on top, and may cover the box
        user::Click(form->DBNavigator1.Button(winui::db::NavButton::Insert).Handle(), 5, 5);
        SetForegroundWindow(box->Handle());
        user::Click(box->CancelButton(), 5, 5);
        cancelled = box->Cancelled();
    });
    form->ImportContactFile(path);
    WaitForWork();
    const std::string refusal = "Message: An import is running; wait for it to end or cancel it.";
    EXPECT_EQ(seam.Log(), (Log{AskText("Ann Lee", "Ann Lee"), refusal, refusal, refusal, refusal,
                               "Message: The import was cancelled: nothing was added or changed."}));
    EXPECT_TRUE(cancelled);
    EXPECT_GT(bar, 300);
    EXPECT_LT(bar, 700);
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(Table().ChangeCount(), changes);
    EXPECT_EQ(Table().State(), dataset::DataSetState::Browse);
    EXPECT_EQ(Value("LastName"), "Lee");
    form->SetSearchWindow(nullptr);
}

// Holds an export at the worker's first request for rows. A hook of this thread is called as a message sent
// from another thread reaches the work's window, before it is handled; the worker waits for the answer, so
// while the step runs it has read no row and cannot end or write, however fast or slow the machine, and the
// step may handle any message meanwhile.
class AtFirstSlice {
public:
    explicit AtFirstSlice(std::function<void()> step) : step_(std::move(step)) {
        held = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Called, nullptr, GetCurrentThreadId());
    }
    ~AtFirstSlice() {
        UnhookWindowsHookEx(hook_);
        held = nullptr;
    }
    AtFirstSlice(const AtFirstSlice&) = delete;
    AtFirstSlice& operator=(const AtFirstSlice&) = delete;

    bool Taken() const { return taken_; }

private:
    static LRESULT CALLBACK Called(int code, WPARAM fromThisThread, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char type[64] = "";
        if (code == HC_ACTION && !fromThisThread && held && !held->taken_ &&
            GetClassNameA(sent->hwnd, type, sizeof type) && std::string(type) == "VntrBackgroundWork") {
            held->taken_ = true;
            held->step_();
        }
        return CallNextHookEx(nullptr, code, fromThisThread, lParam);
    }

    static inline AtFirstSlice* held = nullptr;
    std::function<void()> step_;
    HHOOK hook_ = nullptr;
    bool taken_ = false;
};

// Typed keys, each character a key of its own (VK_PACKET), as an input method sends them.
void TypeKeys(const std::string& text) {
    std::vector<INPUT> keys;
    for (char c : text)
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = static_cast<unsigned char>(c);
            key.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(key);
        }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    user::Settle();
}

// An export of 10,000 contacts runs on a worker thread: meanwhile Save and Reload in the main window and a
// search typed into the search window (Enter, then Find) are refused; Escape or Cancel on the progress box
// stops it with no file written, and one left alone writes the file whole. The table stays as it was.
TEST_F(ContactExchangeTest, WhileAnExportRunsTheWindowsRefuseTheTableAndEscapeOrCancelWritesNothing) {
    form->DataSource1.SetDataSet(nullptr); // the grid hears of the rows once
    for (int i = 0; i < 10'000; ++i) {
        char name[16];
        snprintf(name, sizeof name, "Person%05d", i);
        PostContact({{"LastName", name}, {"FirstName", "Filler"}});
    }
    form->DataSource1.SetDataSet(&Table());
    const int changes = Table().ChangeCount();
    Tfrm_search2 search;
    form->SetSearchWindow(&search);
    form->progressDelayMs = 0;
    enum class End { Escape, Cancel, Itself };
    for (const End end : {End::Escape, End::Cancel, End::Itself}) {
        SCOPED_TRACE(static_cast<int>(end));
        const std::string path = dir.File("all.vcf");
        seam.Clear();
        seam.AnswerChooseSaveFile(path, 1);
        std::string typed;
        bool stopped = false;
        int bar = -1;
        const AtFirstSlice held([&] {
            SetForegroundWindow(form->Handle());
            form->DBGrid1.SetFocus();
            user::Keys({VK_CONTROL, 'S'});
            user::Keys({VK_CONTROL, 'R'});
            form->Search1Click();
            SetForegroundWindow(search.Handle());
            search.cmb_string.SetText("");
            search.cmb_string.SetFocus();
            TypeKeys("LastName = 'P*'");
            typed = search.cmb_string.Text();
            user::Keys({VK_RETURN});
            user::Click(search.sp_find.Handle(), 5, 5);
            search.Close(); // it stays on top, and may cover the box
            winui::ProgressBox* box = winui::RunningWork()->Box();
            ASSERT_TRUE(box && box->Shown());
            bar = box->BarPosition();
            SetForegroundWindow(box->Handle());
            if (end == End::Escape)
                user::Keys({VK_ESCAPE});
            else if (end == End::Cancel)
                user::Click(box->CancelButton(), 5, 5);
            stopped = box->Cancelled();
        });
        form->ExportContactsClick();
        WaitForWork();
        ASSERT_TRUE(held.Taken());
        EXPECT_EQ(typed, "LastName = 'P*'");
        EXPECT_EQ(stopped, end != End::Itself);
        EXPECT_EQ(bar, 0); // no row read yet
        const std::string refusal = "Message: An export is running; wait for it to end or cancel it.";
        EXPECT_EQ(seam.Log(),
                  (Log{"ChooseSaveFile: Export contacts", refusal, refusal, refusal, refusal,
                       end == End::Itself ? "Message: 10000 contacts written to '" + path + "'."
                                          : "Message: The export was cancelled: no file was written."}));
        if (end == End::Itself) {
            const std::vector<Contact> all = ReadContacts(path);
            ASSERT_EQ(all.size(), 10'000u);
            EXPECT_EQ(all.front()[F::LastName], "Person00000");
            EXPECT_EQ(all.back()[F::LastName], "Person09999");
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path()));
        }
        EXPECT_EQ(Table().RecordCount(), 10'000);
        EXPECT_EQ(Table().ChangeCount(), changes);
        EXPECT_FALSE(Table().Filtered());
        EXPECT_EQ(Table().State(), dataset::DataSetState::Browse);
    }
    form->SetSearchWindow(nullptr);
}

// Logging off while an import runs stops it at its next safe point (nothing added), then asks about the
// changes.
TEST_F(ContactExchangeTest, LoggingOffDuringAnImportStopsItThenAsksToSave) {
    PostContact({{"LastName", "Lee"}, {"FirstName", "Ann"}});
    std::string cards;
    for (int i = 0; i < 10'000; ++i)
        cards += Card("Person" + std::to_string(i), "Filler");
    const std::string path = dir.Write("many.vcf", cards);
    seam.AnswerYesNoCancel(winui::Answer::Yes);
    form->ImportContactFile(path);
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(winui::RunningWork(), nullptr);
    EXPECT_EQ(seam.Log(), Log{"YesNoCancel: Do you want to save ?"});
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_FALSE(ContactData->HasChanges());
}

TEST_F(ContactExchangeTest, ADroppedCsvFileShowsItsColumnsFirst) {
    const std::string path = dir.Write("list.csv", "First Name;Last Name;Company;Birthday;Notes\r\n"
                                                   "Ren\xE9;Durand;Acme;2001-02-03;x\r\n");
    seam.AnswerChooseForEach({{3, 1 + static_cast<int>(F::MeetingDate)}}); // Birthday to MeetingDate
    Drop({path});
    ASSERT_EQ(seam.Log().size(), 2u);
    EXPECT_EQ(seam.Log()[0], "ChooseForEach: Import contacts");
    EXPECT_EQ(seam.Log()[1], "Message: Import of 'list.csv':\n\n1 contact added, 0 updated, 0 skipped (already "
                             "in the directory).\n\nLeft out, as the directory does not import them: Notes 1.");
    ASSERT_EQ(Table().RecordCount(), 1);
    Table().First();
    EXPECT_EQ(Value("FirstName"), "René"); // Windows-1252 in the file, UTF-8 in the table
    EXPECT_EQ(Value("Company"), "Acme");
    EXPECT_EQ(Table().FieldByName("MeetingDate").AsDateTime(), platform::EncodeDateTime(2001, 2, 3));

    // Giving the columns up imports nothing.
    seam.Clear();
    seam.AnswerChooseForEach({}, false);
    Drop({path});
    EXPECT_EQ(seam.Log(), Log{"ChooseForEach: Import contacts"});
    EXPECT_EQ(Table().RecordCount(), 1);
}

// What the column window showed: where each column goes, and its text.
struct ColumnWindow {
    std::string goesTo; // "FirstName,LastName,(left out),..."
    std::string text;
};

// Reads the column window once it is up, then takes its defaults with the Enter key, as a user in a hurry does.
ColumnWindow TakeTheDefaults(HWND box) {
    ColumnWindow seen;
    HWND list = FindWindowExA(box, nullptr, WC_LISTVIEWA, nullptr);
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        seen.goesTo += (row ? "," : "") + ListViewText(list, row, 1);
    char text[2000] = "";
    GetWindowTextA(FindWindowExA(box, nullptr, "winui.Label", nullptr), text, sizeof text);
    seen.text = text;
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(focus ? focus : box, WM_KEYUP, VK_RETURN, 0xC0000001);
    return seen;
}

// Whole exports of other programs through the real column window, its defaults taken: where it sends each
// column, what it says it guessed, the summary, and the contacts the table then has.
TEST_F(ContactExchangeTest, ExportsOfOtherProgramsComeInByTheWindowsDefaults) {
    const std::string left = "(left out)";
    struct File {
        const char* name;
        std::string goesTo;
        std::string guessed; // the end of the window's text
        std::string leftOut; // the summary's last paragraph
        std::map<std::string, std::map<std::string, std::string>> contacts; // by last name, field texts
    };
    const File files[] = {
        {"mail-client.csv",
         "FirstName,LastName," + left + "," + left + ",Mail," + left + "," + left + ",Phone," + left +
             ",Fax,Paget,DirectPhone," + left + "," + left + "," + left + "," + left + "," + left + "," + left +
             ",Address,Address,City,State,Zip,Country,Title," + left + ",Company,HomePage," + left + "," + left +
             "," + left + "," + left + "," + left + "," + left + "," + left + "," + left + "," + left,
         "Select a line to change it.",
         "Birth Day 1, Birth Month 1, Birth Year 1, Department 1, Display Name 2, Home Address 1, Home City 1, "
         "Home Country 1, Home Phone 1, Home State 1, Home ZipCode 1, Nickname 1, Notes 1, Secondary Email 1.",
         {{"Lee",
           {{"FirstName", "Ann"}, {"Mail", "ann.lee@example.com"}, {"Phone", "+1 555 0100"},
            {"Fax", "+1 555 0102"}, {"Paget", "+1 555 0103"}, {"DirectPhone", "+1 555 0104"},
            {"Address", "400 Market St\r\nSuite 5"}, {"City", "Springfield"}, {"State", "IL"}, {"Zip", "62702"},
            {"Country", "USA"}, {"Title", "Buyer"}, {"Company", "Acme Corp"}, {"HomePage", "https://acme.example"}}},
          {"Berg", {{"Address", "Storgatan 1"}, {"Zip", "111 22"}, {"Country", "Sweden"}, {"Phone", "+46 8 123 456"}}}}},
        {"office.csv",
         left + ",FirstName,FirstName,LastName," + left + ",Company," + left +
             ",Title,Address,Address,Address,City,State,Zip,Country," + left + "," + left + "," + left + "," +
             left + ",Fax,Phone," + left + "," + left + ",DirectPhone,Paget," + left + "," + left +
             ",KeyWords,Mail," + left + "," + left + "," + left + ",HomePage",
         "Select a line to change it.",
         "Birthday 2, Business Phone 2 1, Department 1, E-mail Display Name 2, E-mail Type 3, Home City 1, "
         "Home Country/Region 1, Home Phone 1, Home Postal Code 1, Home Street 1, Notes 1, Primary Phone 1, "
         "Suffix 1, Title 3.",
         {{"Dupont",
           {{"FirstName", "Jean Paul"}, {"Title", "Responsable des achats"}, {"Company", "Acme SA"},
            {"Address", "1 rue de la Paix\r\nBât. B"}, {"Zip", "75002"}, {"Phone", "+33 1 40 00 00 00"},
            {"Fax", "+33 1 40 00 00 01"}, {"DirectPhone", "+33 6 00 00 00 00"}, {"KeyWords", "Fournisseurs"}}},
          {"Schmidt", {{"Title", "Geschäftsführerin"}, {"Address", "Hauptstraße 5"}, {"City", "Köln"}}},
          {"Wang", {{"FirstName", "Li"}, {"Title", ""}, {"Mail", "li.wang@example.org"}}}}},
        {"german.csv", "FirstName,LastName,Company,Mail,Phone,City,HomePage",
         "Guessed from the values, as the titles say nothing: 'Netz' to HomePage.", "",
         {{"Müller",
           {{"FirstName", "Jürgen"}, {"Company", "Müller Bau GmbH"}, {"Mail", "j.mueller@mueller-bau.example"},
            {"Phone", "0221 123456"}, {"City", "Köln"}, {"HomePage", "www.mueller-bau.example"}}},
          {"Schäfer", {{"FirstName", "Grete"}, {"City", "Berlin"}}}}},
    };
    for (const File& file : files) {
        seam.Clear();
        seam.ShowChooseForEach();
        ColumnWindow seen;
        const user::WhenShown up(user::TopWindow(nullptr, "Import contacts"),
                                 [&](HWND box) { seen = TakeTheDefaults(box); });
        const user::HangGuard guard([] { PostMessageA(FindWindowA(nullptr, "Import contacts"), WM_CLOSE, 0, 0); });
        form->ImportContactFile(std::string(VNTR_CSV_FIXTURES) + file.name);
        WaitForWork();
        ASSERT_TRUE(up.Taken()) << file.name;
        EXPECT_FALSE(guard.Fired()) << file.name;
        EXPECT_EQ(seen.goesTo, file.goesTo) << file.name;
        EXPECT_TRUE(seen.text.ends_with(file.guessed)) << seen.text;
        ASSERT_EQ(seam.Log().size(), 2u) << file.name;
        const std::string added = std::to_string(file.contacts.size()) + " contacts added, 0 updated, 0 skipped "
                                                                          "(already in the directory).";
        EXPECT_EQ(seam.Log()[1], "Message: Import of '" + std::string(file.name) + "':\n\n" + added +
                                     (file.leftOut.empty() ? ""
                                                           : "\n\nLeft out, as the directory does not import them: " +
                                                                 file.leftOut))
            << file.name;
        for (const auto& [last, values] : file.contacts) {
            for (Table().First(); !Table().Eof() && Value("LastName") != last;)
                Table().Next();
            ASSERT_EQ(Value("LastName"), last);
            for (const auto& [field, text] : values)
                EXPECT_EQ(Value(field.c_str()), text) << last << " " << field;
        }
    }
    EXPECT_EQ(Table().RecordCount(), 7);
}

TEST_F(ContactExchangeTest, ACardWhoseOwnerIsThereAsksTheSame) {
    const std::string card = winui::app().ExeFolder() + "..\\fixtures\\import-sample.exe";
    Drop({card});
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 1);
    const std::string city = Value("City");
    Table().Edit();
    // Makes the stored city differ from the card's, so that a skip and an update can be told
    // apart.
    Table().FieldByName("City").SetText("Elsewhere");
    Table().Post();
    EXPECT_TRUE(seam.Log().empty());

    // Checks that exactly one question was asked and empties the log for the next round. A failed
    // ASSERT leaves only this lambda, not the test.
    const auto asked = [&] {
        ASSERT_EQ(seam.Log().size(), 1u);
        EXPECT_TRUE(seam.Log()[0].starts_with("Ask: The owner of this card is already in the directory:\n    "))
            << seam.Log()[0];
        EXPECT_TRUE(seam.Log()[0].ends_with("or skip it? [&Update|&Add as new|&Skip]")) << seam.Log()[0];
        seam.Clear();
    };
    seam.AnswerAsk(2); // Skip
    Drop({card});
    asked();
    EXPECT_EQ(Table().State(), dataset::DataSetState::Browse);
    EXPECT_EQ(Table().RecordCount(), 1);

    seam.AnswerAsk(1); // Add as new
    Drop({card});
    asked();
    EXPECT_EQ(Table().State(), dataset::DataSetState::Insert);
    // Drops the copy, so the update that follows again finds a single contact with this owner.
    Table().Cancel();

    seam.AnswerAsk(0); // Update: the contact there, in edit state, with the card's values over its own
    Drop({card});
    asked();
    EXPECT_EQ(Table().State(), dataset::DataSetState::Edit);
    // The card's city already shows in the editor but is stored only by the Post below, so the
    // user can still cancel.
    EXPECT_EQ(form->DBEdt_city->Text(), city);
    Table().Post();
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(Value("City"), city);
}

// The card is read before the question and closed: while the user thinks, the file may go.
TEST_F(ContactExchangeTest, ACardIsNotHeldOpenWhileTheQuestionIsAsked) {
    const std::string card = dir.File("card.exe");
    ASSERT_TRUE(CopyFileA((winui::app().ExeFolder() + "..\\fixtures\\import-sample.exe").c_str(), card.c_str(), TRUE));
    Drop({card});
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 1);
    const std::string company = Value("Company");

    const std::string moved = dir.File("moved.exe");
    // Starts at a value that is not 0, so a callback that never ran fails the check as well.
    DWORD renamed = ~0u, deleted = ~0u; // the error of each, 0 for none
    // The callback runs while the question is open. A file the import still held would normally
    // refuse the rename, and the error is read at once, before another call can change it.
    seam.WhileAsking([&] { renamed = MoveFileA(card.c_str(), moved.c_str()) ? 0 : GetLastError(); });
    seam.AnswerAsk(2); // Skip
    Drop({card});
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_EQ(renamed, 0u) << "the error of renaming the card while asked";

    seam.Clear();
    seam.WhileAsking([&] { deleted = DeleteFileA(moved.c_str()) ? 0 : GetLastError(); });
    seam.AnswerAsk(1); // Add as new, from what was read before the file went
    // The first callback renamed the file, so the card is dropped under its new name. This time it
    // is gone before the answer is given.
    Drop({moved});
    ASSERT_EQ(seam.Log().size(), 1u) << "the card read and the question asked, nothing more";
    EXPECT_EQ(deleted, 0u) << "the error of deleting the card while asked";
    EXPECT_EQ(Table().State(), dataset::DataSetState::Insert);
    // The file no longer exists, so the text can only come from what was read before the question.
    EXPECT_EQ(form->DBEdt_company->Text(), company);
    Table().Post();
    EXPECT_EQ(Table().RecordCount(), 2);
}

TEST_F(ContactExchangeTest, AFileThatCannotBeReadIsTold) {
    form->ImportContactFile(dir.File("missing.vcf"));
    WaitForWork();
    EXPECT_EQ(seam.Log(), Log{"Message: The contacts could not be imported. The file '" + dir.File("missing.vcf") +
                              "' does not exist."});
}

} // namespace
