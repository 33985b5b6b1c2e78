// "Do you want to save ?" on the real message box, answered with real keys and clicks: Escape, Alt+F4 and the
// box's close box cancel whatever asked (Exit, the main window's close box, Reload, a log-off), so that the
// work and the window stay; Enter (Yes) and N (No) do as they always did.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MessageBoxHand.h"
#include "tests/support/UserInput.h"

using namespace winui;

namespace {

enum class Leaving { Exit, CloseBox, Reload, LogOff };

struct Reply {
    const char* name;
    void (*act)(HWND box);
    Answer means;
};

const Reply kReplies[] = {
    {"Escape", [](HWND) { user::SendKeys({VK_ESCAPE}); }, Answer::Cancel},
    {"AltF4", [](HWND) { user::SendKeys({VK_MENU, VK_F4}); }, Answer::Cancel},
    {"CloseBox", [](HWND box) { EXPECT_TRUE(user::ClickCloseBox(box)); }, Answer::Cancel},
    {"Enter", [](HWND) { user::SendKeys({VK_RETURN}); }, Answer::Yes},
    {"N", [](HWND) { user::SendKeys({'N'}); }, Answer::No},
};

void PrintTo(const Reply& reply, std::ostream* out) {
    *out << reply.name;
}

// The real boxes in place of the recording seam's scripted answers, while it lives.
class RealBoxes {
public:
    RealBoxes() : recording_(installSeam(nullptr)) {}
    ~RealBoxes() { installSeam(recording_); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

private:
    Seam* recording_;
};

class SaveQuestionTest : public MainWindowTest, public ::testing::WithParamInterface<std::tuple<Leaving, Reply>> {
protected:
    // The table saved with one contact, then a second one added and posted but not saved.
    void StartWithUnsavedWork() {
        Start();
        AddContact("Smith", "Ann");
        Command(*form->Save1);
        saved = ReadFile(TForm1::TablePath());
        AddContact("Brown", "Bob");
    }
    // What the user does to leave the work; for a log-off, whether the window let the session end.
    LRESULT Leave(Leaving way) {
        switch (way) {
        case Leaving::Exit:
            Command(*form->Exit1);
            return 0;
        case Leaving::CloseBox:
            EXPECT_TRUE(user::ClickCloseBox(form->Handle()));
            app().ProcessMessages();
            return 0;
        case Leaving::Reload:
            Command(*form->Refreh1);
            return 0;
        case Leaving::LogOff:
            return SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        }
        return 0;
    }
    int SavedContacts() { return TVNTRData(TForm1::TablePath()).DataSet().RecordCount(); }

    std::string saved;
};

TEST_P(SaveQuestionTest, TheAnswerOnTheRealBoxDecides) {
    const auto [way, reply] = GetParam();
    StartWithUnsavedWork();
    LRESULT sessionMayEnd;
    {
        RealBoxes real;
        MessageBoxHand hand(reply.act);
        sessionMayEnd = Leave(way);
        ASSERT_TRUE(hand.Acted()) << "no question was asked";
        EXPECT_EQ(hand.Text(), "Do you want to save ?");
        EXPECT_EQ(hand.Caption(), app().Title());
        EXPECT_TRUE(hand.HadButton(IDYES) && hand.HadButton(IDNO) && hand.HadButton(IDCANCEL));
    }
    app().ProcessMessages(); // the keys still coming after the box went
    const bool closes = way == Leaving::Exit || way == Leaving::CloseBox;
    if (closes && reply.means != Answer::Cancel) {
        EXPECT_EQ(form->Handle(), nullptr);
        MSG quit;
        EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    } else {
        ASSERT_NE(form->Handle(), nullptr) << "the program is gone";
    }
    if (way == Leaving::LogOff) {
        EXPECT_EQ(sessionMayEnd, reply.means == Answer::Cancel ? FALSE : TRUE);
    }
    EXPECT_TRUE(seam.Log().empty());

    switch (reply.means) {
    case Answer::Cancel:
        EXPECT_EQ(Table().RecordCount(), 2);
        EXPECT_TRUE(ContactData->HasChanges());
        EXPECT_EQ(form->DBGrid1.RowCount(), 2);
        EXPECT_EQ(ReadFile(TForm1::TablePath()), saved);
        break;
    case Answer::Yes:
        EXPECT_EQ(SavedContacts(), 2);
        if (way == Leaving::Reload) {
            EXPECT_EQ(form->DBGrid1.RowCount(), 2);
        }
        break;
    case Answer::No:
        EXPECT_EQ(ReadFile(TForm1::TablePath()), saved);
        if (way == Leaving::Reload) {
            EXPECT_EQ(form->DBGrid1.RowCount(), 1);
            EXPECT_FALSE(ContactData->HasChanges());
        }
        break;
    }
}

std::string CaseName(const ::testing::TestParamInfo<SaveQuestionTest::ParamType>& info) {
    static const char* const ways[] = {"Exit", "CloseBox", "Reload", "LogOff"};
    return std::string(ways[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, SaveQuestionTest,
                         ::testing::Combine(::testing::Values(Leaving::Exit, Leaving::CloseBox, Leaving::Reload,
                                                              Leaving::LogOff),
                                            ::testing::ValuesIn(kReplies)),
                         CaseName);

} // namespace
