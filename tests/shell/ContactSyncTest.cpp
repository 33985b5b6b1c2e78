// File > Synchronize driven as a user does, against the CardDAV server the fixture started on 127.0.0.1.
#include "tests/support/MainWindowFixture.h"
#include "directory/shell/FrmSyncSettings.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/SyncAccount.h"
#include "tests/support/ListViewText.h"
#include "tests/support/RadicaleServer.h"
#include "tests/support/SilentListener.h"
#include "tests/support/TableKeys.h"
#include <commctrl.h>
#include <algorithm>
#include <map>

namespace {

using Log = std::vector<std::string>;

// What this thread's windows are sent while it lives, seen by a hook before each window handles it: how many
// of a message each window got, and the positions the progress bar was set to, each with the text its box
// showed then.
class SentMessages {
public:
    SentMessages() {
        seeing = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Called, nullptr, GetCurrentThreadId());
    }
    ~SentMessages() {
        UnhookWindowsHookEx(hook_);
        seeing = nullptr;
    }
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

    int Count(HWND window, UINT msg) const {
        const auto it = counts_.find({window, msg});
        return it == counts_.end() ? 0 : it->second;
    }
    std::vector<std::pair<int, std::string>> barPositions;

private:
    static LRESULT CALLBACK Called(int code, WPARAM fromThisThread, LPARAM lParam) {
        if (code == HC_ACTION && seeing)
            seeing->Seen(*reinterpret_cast<const CWPSTRUCT*>(lParam));
        return CallNextHookEx(nullptr, code, fromThisThread, lParam);
    }
    void Seen(const CWPSTRUCT& sent) {
        ++counts_[{sent.hwnd, sent.message}];
        char type[32] = "";
        if (sent.message == PBM_SETPOS && GetClassNameA(sent.hwnd, type, sizeof type) &&
            std::string(type) == PROGRESS_CLASSA) {
            char text[256] = "";
            GetWindowTextA(FindWindowExA(GetParent(sent.hwnd), nullptr, "winui.Label", nullptr), text, sizeof text);
            barPositions.emplace_back(static_cast<int>(sent.wParam), text);
        }
    }

    static inline SentMessages* seeing = nullptr;
    std::map<std::pair<HWND, UINT>, int> counts_;
    HHOOK hook_ = nullptr;
};

class ContactSyncTest : public StartedMainWindowTest {
protected:
    void SetUp() override {
        StartedMainWindowTest::SetUp();
        RegDeleteTreeA(HKEY_CURRENT_USER, carddav::kSyncAccountKey);
        server = RadicaleUrl();
        ASSERT_FALSE(server.empty()) << "no server: VNTR_RADICALE is not set by the fixture";
        book = server + "/" + user + "/contacts/";
        ASSERT_EQ(MakeAddressBook(http, book), 201);
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, carddav::kSyncAccountKey);
        StartedMainWindowTest::TearDown();
    }
    // The settings as a user types them into the window.
    bool Settle(const std::string& url, const std::string& name, const std::string& password) {
        TFrmSyncSettings settings(form->Handle());
        Type(settings.Edt_Url, url);
        Type(settings.Edt_User, name);
        Type(settings.Edt_Password, password);
        return settings.Apply();
    }
    std::vector<std::pair<std::string, std::string>> ServerCards() {
        carddav::CardDavBook b(http, book);
        std::vector<std::string> hrefs;
        for (const auto& entry : b.List(token))
            hrefs.push_back(entry.first);
        return b.Fetch(hrefs);
    }

    // Ada's phone, 1 on both sides after a sync: 2 on the server, 3 here, so that the next sync asks.
    void ChangePhoneOnBothSides(const std::pair<std::string, std::string>& synced) {
        carddav::CardDavBook b(http, book);
        std::string card = synced.second;
        // The server orders the parameters its own way, and XML gives the lines back ending in LF.
        const std::size_t phone = card.find(":1\n");
        ASSERT_NE(phone, std::string::npos) << card;
        card.replace(phone, 3, ":2\n");
        b.Put(synced.first, card, b.List(token).at(synced.first));
        Table().Edit();
        Table().FieldByName("Phone").SetText("3");
        Table().Post();
    }

    // The address book made anew with `count` cards of another client ("Adams 0" ...), in one request.
    void PutManyCards(int count) {
        std::string cards;
        for (int i = 0; i < count; ++i)
            cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:many-" + std::to_string(i) + "\r\nFN:Ann Adams " +
                     std::to_string(i) + "\r\nN:Adams " + std::to_string(i) + ";Ann;;;\r\nEMAIL:ann" +
                     std::to_string(i) + "@example.org\r\nEND:VCARD\r\n";
        ASSERT_EQ(http.Send({"PUT", book, {{"Content-Type", "text/vcard"}}, cards}).status, 201);
    }

    static inline int counter = 0;
    const std::string user = "gui" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    carddav::HttpClient http{user, "any"};
    std::string token; // the sync token of a listing, unused
    std::string server, book;
};

} // namespace

TEST_F(ContactSyncTest, SettingsRefuseAPlainRemoteAddressUnlessConfirmedAndKeepThePasswordHidden) {
    seam.AnswerConfirm(false);
    EXPECT_FALSE(Settle("http://dav.example.org/", "ann", "pw"));
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_TRUE(seam.Log()[0].starts_with("Confirm: 'http://dav.example.org/' is not encrypted")) << seam.Log()[0];
    EXPECT_FALSE(carddav::LoadSyncAccount());
    EXPECT_FALSE(Settle("dav.example.org", "ann", "pw"));
    EXPECT_FALSE(carddav::LoadSyncAccount());

    seam.Clear();
    ASSERT_TRUE(Settle(server, user, "s3cret-word"));
    EXPECT_EQ(seam.Log(), Log{});
    TFrmSyncSettings again(form->Handle());
    EXPECT_EQ(again.Edt_Url.Text(), server);
    EXPECT_EQ(again.Edt_User.Text(), user);
    EXPECT_EQ(again.Edt_Password.Text(), ""); // never shown again; empty keeps it
    EXPECT_NE(GetWindowLongA(again.Edt_Password.Handle(), GWL_STYLE) & ES_PASSWORD, 0);
    ASSERT_TRUE(again.Apply());
    EXPECT_TRUE(carddav::LoadSyncAccount()->password == "s3cret-word");
}

// The settings window worked with keys as a user does: Alt and an underlined letter goes to the box of that
// label, Enter presses OK (the settings are saved), Escape cancels (nothing is).
TEST_F(ContactSyncTest, TheSettingsWindowTakesEnterEscapeAndItsUnderlinedLetters) {
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        RegDeleteTreeA(HKEY_CURRENT_USER, carddav::kSyncAccountKey);
        TFrmSyncSettings settings(form->Handle());
        settings.Edt_Url.SetText(server);
        settings.Edt_User.SetText(user);
        const std::pair<winui::Control*, const char*> boxes[] = {
            {&settings.Edt_Url, "address"}, {&settings.Edt_User, "user name"}, {&settings.Edt_Password, "password"}};
        std::vector<std::string> focused;
        user::OnceTimer keys(
            20, [&] { return IsWindowVisible(settings.Handle()) && GetForegroundWindow() == settings.Handle(); },
            [&] {
                for (const WORD letter : {'U', 'P', 'A'}) {
                    user::Keys({VK_MENU, letter});
                    const auto box = std::find_if(std::begin(boxes), std::end(boxes),
                                                  [](const auto& b) { return b.first->Handle() == GetFocus(); });
                    focused.push_back(box == std::end(boxes) ? "another window" : box->second);
                }
                user::Keys({static_cast<WORD>(enter ? VK_RETURN : VK_ESCAPE)});
            });
        user::HangGuard guard([&] { settings.EndModal(IDABORT); });
        const int result = settings.ShowModal();
        EXPECT_FALSE(guard.Fired());
        EXPECT_EQ(focused, (std::vector<std::string>{"user name", "password", "address"}));
        EXPECT_EQ(result, enter ? IDOK : IDCANCEL);
        const std::optional<carddav::SyncAccount> saved = carddav::LoadSyncAccount(carddav::kSyncAccountKey);
        ASSERT_EQ(saved.has_value(), enter);
        if (saved)
            EXPECT_EQ(saved->url, server);
    }
}

TEST_F(ContactSyncTest, CtrlYSendsTheDirectoryAndAConflictAsksWhichVersionToKeep) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PostContact({{"LastName", "Lovelace"}, {"FirstName", "Ada"}, {"Mail", "ada@example.org"}, {"Phone", "1"}});
    EXPECT_EQ(form->SynchronizeNow1->GetShortCut().Text(), "Ctrl+Y");
    seam.Clear();
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(), (Log{"Message: Synchronized: 1 sent to the server, 0 taken from it, 0 deleted there, "
                                "0 deleted here."}));
    auto cards = ServerCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_NE(cards[0].second.find("ada@example.org"), std::string::npos);

    // Another client changes the phone, the user changes it here too: the user sees both and takes the server's.
    ChangePhoneOnBothSides(cards[0]);
    seam.Clear();
    seam.AnswerAsk(1);
    Command(*form->SynchronizeNow1);
    ASSERT_EQ(seam.Log().size(), 2u);
    EXPECT_EQ(seam.Log()[0], "Ask: This contact was changed here and on the server since the last "
                             "synchronization:\n    Ada Lovelace <ada@example.org>\n\n    (here   |   server)\n"
                             "    Phone:  3   |   2\n\nWhich version should both keep? "
                             "[Keep &this one|Take the &server's|Stop synchronizing]");
    EXPECT_EQ(seam.Log()[1], "Message: Synchronized: 0 sent to the server, 1 taken from it, 0 deleted there, "
                             "0 deleted here, 1 changed on both sides.");
    EXPECT_EQ(Value("Phone"), "2");
    EXPECT_FALSE(ContactData->HasChanges()); // saved with the sync
}

// A filter and a quick search typed narrow the grid while a sync takes a card of another client in: the sync's
// summary is all the user is told, and the grid stays as narrowed.
TEST_F(ContactSyncTest, AQuickSearchAndAFilterNeverDisturbASyncThatTakesCardsIn) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PostContact({{"LastName", "Lovelace"}, {"FirstName", "Ada"}, {"Mail", "ada@example.org"}});
    PostContact({{"LastName", "Lamarr"}, {"FirstName", "Hedy"}, {"Mail", "hedy@example.org"}});
    seam.Clear();
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(), (Log{"Message: Synchronized: 2 sent to the server, 0 taken from it, 0 deleted there, "
                                "0 deleted here."}));
    carddav::CardDavBook b(http, book);
    b.Put(b.Path() + "cy.vcf",
          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cy-1\r\nFN:Cy Twombly\r\nN:Twombly;Cy;;;\r\n"
          "EMAIL:cy@example.org\r\nEND:VCARD\r\n",
          {});
    Table().SetFilter("LastName = 'L*'");
    Table().SetFiltered(true);
    form->edt_quickSearch.SetFocus();
    for (const char c : std::string("ada"))
        user::Keys({static_cast<WORD>(VkKeyScanA(c) & 0xFF)});
    ASSERT_TRUE(user::SettleUntil([&] { return Table().QuickSearchText() == "ada"; }));
    ASSERT_EQ(Table().RecordCount(), 1);
    seam.Clear();
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(), (Log{"Message: Synchronized: 0 sent to the server, 1 taken from it, 0 deleted there, "
                                "0 deleted here."}));
    EXPECT_EQ(Table().QuickSearchText(), "ada");
    EXPECT_TRUE(Table().Filtered());
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(Value("LastName"), "Lovelace");
    EXPECT_EQ(ServerCards().size(), 3u);
}

// A sync that takes 600 cards in: the grid and the detail page follow the table once for each of the sync's
// three pieces of table work, not at every card, and show after it the contact that was current before; what
// the user had typed into the detail page and not yet ended is kept and sent.
TEST_F(ContactSyncTest, ManyCardsComingInLeaveTheControlsOnTheContactThatWasCurrent) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PutManyCards(600);
    PostContact({{"LastName", "Lovelace"}, {"FirstName", "Ada"}, {"Mail", "ada@example.org"}});
    Type(*form->DBEdt_Phone, "555 0101");
    seam.Clear();
    SentMessages sent;
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(), (Log{"Message: Synchronized: 1 sent to the server, 600 taken from it, 0 deleted there, "
                                "0 deleted here."}));
    const HWND grid = form->DBGrid1.Handle();
    EXPECT_LE(sent.Count(grid, LVM_SETITEMCOUNT), 3);
    EXPECT_LE(sent.Count(form->DBEdt_LastName->Handle(), WM_SETTEXT), 3);
    ASSERT_EQ(Table().RecordCount(), 601);
    EXPECT_EQ(Value("LastName"), "Lovelace");
    EXPECT_EQ(Value("Phone"), "555 0101");
    EXPECT_EQ(ListView_GetItemCount(grid), 601);
    const int selected = ListView_GetNextItem(grid, -1, LVNI_SELECTED);
    EXPECT_EQ(selected, Table().CurrentRow());
    EXPECT_EQ(ListViewText(grid, selected, form->DBGrid1.ColumnOf("LastName")), "Lovelace");
    EXPECT_EQ(form->DBEdt_LastName->Text(), "Lovelace");
    EXPECT_EQ(form->DBEdt_Phone->Text(), "555 0101");
    const auto cards = ServerCards();
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(),
                            [](const auto& card) { return card.second.find("555 0101") != std::string::npos; }),
              1);
}

// The progress bar rises through the whole sync, and while the cards are read it moves with each request of
// them: never back, and full at the end.
TEST_F(ContactSyncTest, TheProgressBarRisesWithTheCardsRead) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PutManyCards(600);
    form->progressDelayMs = 0;
    seam.Clear();
    SentMessages sent;
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(), (Log{"Message: Synchronized: 0 sent to the server, 600 taken from it, 0 deleted there, "
                                "0 deleted here."}));
    const std::vector<std::pair<int, std::string>>& bar = sent.barPositions;
    ASSERT_FALSE(bar.empty());
    std::vector<int> whileTaking;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i) + " of the bar, at '" + bar[i].second + "'");
        if (i > 0)
            EXPECT_GE(bar[i].first, bar[i - 1].first);
        if (bar[i].second == "Taking 600 cards from the server...")
            whileTaking.push_back(bar[i].first);
    }
    // Three requests of 200 cards, each moving the bar on.
    ASSERT_EQ(whileTaking.size(), 3u);
    EXPECT_GT(whileTaking[0], 0);
    EXPECT_LT(whileTaking[0], whileTaking[1]);
    EXPECT_LT(whileTaking[1], whileTaking[2]);
    EXPECT_EQ(bar.back().first, winui::ProgressBox::kBarRange);
}

// The windows answer while a sync runs: a second Ctrl+Y meanwhile is refused, and says why.
TEST_F(ContactSyncTest, ASecondSyncAskedForDuringOneIsRefused) {
    ASSERT_TRUE(Settle(server, user, "any"));
    for (int i = 0; i < 60; ++i) {
        Table().Append();
        Table().FieldByName("LastName").SetText("Person " + std::to_string(i));
        Table().FieldByName("Mail").SetText("p" + std::to_string(i) + "@example.org");
        Table().Post();
    }
    seam.Clear();
    // Taken once the sync has started: what the worker posts at its end comes after it.
    PostMessageA(form->Handle(), WM_COMMAND, form->SynchronizeNow1->Id(), 0);
    Command(*form->SynchronizeNow1);
    EXPECT_EQ(seam.Log(),
              (Log{"Message: A synchronization is running; wait for it to end or cancel it.",
                   "Message: Synchronized: 60 sent to the server, 0 taken from it, 0 deleted there, "
                   "0 deleted here."}));
    EXPECT_EQ(ServerCards().size(), 60u);
}

// While the sync asks about a conflict, every window refuses the table's commands (Save here, a search and
// Reload in the search window, whose Reload used to replace the table under the sync), and Escape on the
// progress box stops the sync: nothing changes on either side.
TEST_F(ContactSyncTest, WhileASyncRunsTheWindowsRefuseTheTableAndEscapeStopsIt) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PostContact(
        {{"LastName", "Lovelace"}, {"FirstName", "Ada"}, {"Mail", "ada@example.org"}, {"Phone", "1"}});
    Command(*form->SynchronizeNow1);
    auto cards = ServerCards();
    ASSERT_EQ(cards.size(), 1u);
    ChangePhoneOnBothSides(cards[0]);
    // A directory of 10,000 contacts: the question comes before any of the new ones is sent. The grid hears
    // of them once.
    form->DataSource1.SetDataSet(nullptr);
    for (int i = 1; i < 10'000; ++i)
        PostContact({{"LastName", ("Person" + std::to_string(i)).c_str()}, {"FirstName", "Filler"}});
    form->DataSource1.SetDataSet(&Table());
    Tfrm_search2 search;
    form->SetSearchWindow(&search);
    form->progressDelayMs = 0;
    seam.Clear();
    seam.AnswerAsk(0);
    bool stopped = false;
    seam.WhileAsking([&] {
        PressTableKeys(*form, search);
        winui::ProgressBox* box = winui::RunningWork()->Box();
        ASSERT_TRUE(box && box->Shown());
        SetForegroundWindow(box->Handle());
        user::Keys({VK_ESCAPE});
        stopped = box->Cancelled();
    });
    SetForegroundWindow(form->Handle());
    PressKeys({VK_CONTROL, 'Y'});
    WaitForWork();
    const std::string refusal = "Message: A synchronization is running; wait for it to end or cancel it.";
    ASSERT_EQ(seam.Log().size(), 5u);
    EXPECT_TRUE(seam.Log()[0].starts_with("Ask: This contact was changed here and on the server"))
        << seam.Log()[0];
    EXPECT_EQ(seam.Log()[1], refusal);
    EXPECT_EQ(seam.Log()[2], refusal);
    EXPECT_EQ(seam.Log()[3], refusal);
    EXPECT_EQ(seam.Log()[4], "Message: The synchronization was stopped; nothing was changed.");
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Table().RecordCount(), 10'000);
    Table().First();
    EXPECT_EQ(Value("LastName"), "Lovelace");
    EXPECT_EQ(Value("Phone"), "3");
    cards = ServerCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_NE(cards[0].second.find(":2\n"), std::string::npos) << cards[0].second;
    form->SetSearchWindow(nullptr);
}

// A server that takes the connection and never answers: the sync waits on it, in WinHTTP, until the test
// closes it. The windows answer meanwhile: the table's commands are refused, and Escape stops the sync.
TEST_F(ContactSyncTest, WhileTheServerKeepsTheSyncWaitingTheWindowsAnswerAndEscapeStopsIt) {
    SilentListener silent;
    ASSERT_TRUE(silent.Listening());
    ASSERT_TRUE(Settle(silent.Url("/"), user, "any"));
    PostContact({{"LastName", "Lovelace"}, {"Mail", "ada@example.org"}});
    Tfrm_search2 search;
    form->SetSearchWindow(&search);
    form->progressDelayMs = 0;
    seam.Clear();
    SetForegroundWindow(form->Handle());
    PressKeys({VK_CONTROL, 'Y'});
    ASSERT_NE(winui::RunningWork(), nullptr);
    PressTableKeys(*form, search);
    search.Close(); // it stays on top, and may cover the box
    winui::ProgressBox* box = winui::RunningWork()->Box();
    ASSERT_TRUE(box && box->Shown());
    SetForegroundWindow(box->Handle());
    user::Keys({VK_ESCAPE});
    EXPECT_TRUE(box->Cancelled());
    silent.Close();
    WaitForWork();
    const std::string refusal = "Message: A synchronization is running; wait for it to end or cancel it.";
    EXPECT_EQ(seam.Log(), (Log{refusal, refusal, refusal,
                               "Message: The synchronization was stopped; nothing was changed."}));
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_TRUE(ContactData->HasChanges());
    form->SetSearchWindow(nullptr);
}

// Logging off during a sync waits for its next safe point, where it stops having sent nothing, then saves.
TEST_F(ContactSyncTest, LoggingOffDuringASyncStopsItThenSaves) {
    ASSERT_TRUE(Settle(server, user, "any"));
    PostContact({{"LastName", "Lovelace"}, {"Mail", "ada@example.org"}});
    seam.Clear();
    seam.AnswerYesNoCancel(winui::Answer::Yes);
    SendMessageA(form->Handle(), WM_COMMAND, form->SynchronizeNow1->Id(), 0);
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(winui::RunningWork(), nullptr);
    EXPECT_EQ(seam.Log(), Log{"YesNoCancel: Do you want to save ?"});
    EXPECT_FALSE(ContactData->HasChanges());
    EXPECT_EQ(ServerCards().size(), 0u);
}

TEST_F(ContactSyncTest, AServerThatCannotBeReachedIsAMessageAndTheTableStays) {
    ASSERT_TRUE(Settle("http://127.0.0.1:9/", user, "secret-pw"));
    PostContact({{"LastName", "Lovelace"}, {"Mail", "ada@example.org"}});
    seam.Clear();
    Command(*form->SynchronizeNow1);
    ASSERT_EQ(seam.Log().size(), 1u);
    EXPECT_EQ(seam.Log()[0], "Message: Cannot reach http://127.0.0.1:9: the server cannot be reached.");
    EXPECT_EQ(Table().RecordCount(), 1);
}
