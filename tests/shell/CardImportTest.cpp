#include "tests/support/MainWindowFixture.h"
#include "directory/cards/VCGResource.h"
#include "platform/DateTime.h"
#include "tests/support/TempDir.h"
#include "tools/cardgen/CardDescription.h"
#include <fstream>
#include <shlobj.h>

namespace {

using dataset::DataSetState;
using Log = std::vector<std::string>;

const std::string kNotACard = "Message: This Card you dropped is a demo version or was not a Card.";

CardDescription Description(const std::string& file) {
    std::ifstream in(MainWindowTest::Fixture(file));
    return ParseCardDescription(in, file);
}

class CardImportTest : public StartedMainWindowTest {
protected:
    bool OnDetailPage() { return form->PageControl1.ActivePage() == &form->tab_detail; }

    // The current record holds the card's fields, each cut to its size, and the card's path.
    void ExpectCard(const CardDescription& card, const std::string& path) {
        for (std::size_t i = 0; i < CardStringId.size(); ++i) {
            const dataset::Field& field = Table().FieldByName(CardStringId[i].Field);
            EXPECT_EQ(field.Text(), card.Fields[i].substr(0, static_cast<std::size_t>(field.Size())))
                << field.Name();
        }
        EXPECT_EQ(Value("ExeName"), path);
        for (const char* untouched : {"MeetingDate", "MeetingLocal", "DirectPhone", "KeyWords"})
            EXPECT_EQ(Value(untouched), "") << untouched;
    }
    // The texts the detail editors show, the meeting date and the card's path left out.
    std::vector<std::string> ContactTexts() {
        std::vector<std::string> texts;
        for (winui::db::DBEdit* editor :
             {form->DBEdt_company, form->DBEdt_FirstName, form->DBEdt_LastName, form->DBEdt_title,
              form->DBEdt_mail, form->DBEdt_address, form->DBEdt_Phone, form->DBEdt_fax, form->DBEdt_paget,
              form->DBEdt_zip, form->DBEdt_city, form->DBEdt_state, form->DBEdt_country,
              form->DBEdt_MeetingLocal, form->DBEdt_homepage, form->DBEdt_directPhone, form->DBEdt_keywords})
            texts.push_back(editor->Text());
        return texts;
    }
    const std::vector<std::string> kNoTexts = std::vector<std::string>(17);
};

TEST_F(CardImportTest, ACardFillsANewRecordThatStaysInInsertState) {
    const std::string path = Fixture("import-sample.exe");
    EXPECT_EQ(Drop({path}), 0);
    EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
    EXPECT_TRUE(OnDetailPage());
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    EXPECT_EQ(form->DBEdt_ExeName->Text(), path);

    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 1);
    CardDescription sample = Description("sample.card");
    ExpectCard(sample, path);
    for (const char* missing : {"Phone", "Fax", "Paget"})
        EXPECT_EQ(Value(missing), "") << missing;
}

TEST_F(CardImportTest, TheWindowTakesTheKeyboardFromTheWindowTheCardCameFrom) {
    winui::Form other({.caption = "a folder", .bounds = {0, 0, 200, 100}});
    other.Show();
    SetForegroundWindow(other.Handle());
    ASSERT_EQ(GetForegroundWindow(), other.Handle());
    Drop({Fixture("import-sample.exe")});
    EXPECT_EQ(GetForegroundWindow(), form->Handle());
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == form->Handle() || IsChild(form->Handle(), focus));
}

TEST_F(CardImportTest, WhatIsNoCardIsToldAndLeavesTheTableAsItWas) {
    TempFile text("Dear friend,\r\nthis is no card.\r\n");
    Drop({text.Path()});
    EXPECT_EQ(seam.Log(), Log{kNotACard});
    EXPECT_TRUE(OnDetailPage());
    EXPECT_EQ(Table().State(), DataSetState::Browse);
    EXPECT_EQ(Table().RecordCount(), 0);
}

TEST_F(CardImportTest, AnExecutableWithoutResourcesLeavesAnEmptyNewRecord) {
    Drop({Fixture("import-no-resources.exe")});
    EXPECT_EQ(seam.Log(), Log{kNotACard});
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    EXPECT_EQ(ContactTexts(), kNoTexts);
    EXPECT_EQ(form->DBEdt_ExeName->Text(), "");

    Drop({Fixture("import-sample.exe")});
    Table().Post();
    EXPECT_EQ(Table().RecordCount(), 1) << "the empty record was dropped, not posted";
}

TEST_F(CardImportTest, ACardOfEmptyStringsKeepsOnlyItsPath) {
    const std::string path = Fixture("import-empty.exe");
    Drop({path});
    EXPECT_EQ(seam.Log(), Log{kNotACard});
    EXPECT_EQ(Table().State(), DataSetState::Insert);
    EXPECT_EQ(ContactTexts(), kNoTexts);
    EXPECT_EQ(form->DBEdt_ExeName->Text(), path);
    EXPECT_EQ(form->DBEdt_MeetingDate->Text(), "");
}

TEST_F(CardImportTest, OfThreeCardsDroppedAtOnceOnlyTheLastIsImported) {
    const std::string last = Fixture("import-sample.exe");
    Drop({Fixture("import-full.exe"), Fixture("import-empty.exe"), last});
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
    EXPECT_EQ(lastNames, (std::vector<std::string>{"Dupont", "Edited"}));
}

TEST_F(CardImportTest, TwoCardsOneAfterTheOtherGiveTwoCompleteContacts) {
    const std::string first = Fixture("import-full.exe"), second = Fixture("import-sample.exe");
    Drop({first});
    Drop({second});
    Table().Post();
    ASSERT_EQ(Table().RecordCount(), 2);
    Table().First();
    for (int i = 0; i < 2; ++i, Table().Next()) {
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
    EXPECT_EQ(form->DBEdt_mail->Text(), mail);
    Table().Post();
    EXPECT_EQ(Value("Mail"), mail.substr(0, 50));
}

TEST_F(CardImportTest, TheCardFileIsClosedAfterwardsWhetherItWasACardOrNot) {
    for (const char* name : {"import-sample.exe", "import-no-resources.exe"}) {
        std::string copy = winui::app().ExeFolder() + "copy-of-" + name;
        ASSERT_TRUE(CopyFileA(Fixture(name).c_str(), copy.c_str(), FALSE));
        Drop({copy});
        EXPECT_TRUE(DeleteFileA(copy.c_str())) << name << " is still open";
        Table().Cancel();
    }
}

// The file dialog of "Add a card" is cancelled every time.
class CancellingSeam : public winui::RecordingSeam {
public:
    std::optional<std::string> ChooseFile(HWND, const std::string& title, const std::string&) override {
        titles.push_back(title);
        return std::nullopt;
    }
    std::vector<std::string> titles;
};

TEST_F(CardImportTest, CancellingAddACardChangesAndShowsNothing) {
    CancellingSeam cancelling;
    Command(*form->AddaCard1);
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
    EXPECT_EQ(seam.Log(), Log{"ChooseFile: Choose a Vantoro business card..."});
    EXPECT_EQ(form->DBEdt_LastName->Text(), "Dupont");
    EXPECT_EQ(form->DBEdt_ExeName->Text(), path);
}

TEST_F(CardImportTest, DetailEmptinessLeavesOutTheDateAndThePath) {
    Table().Insert();
    EXPECT_TRUE(form->IsDetailEmpty());
    form->DBEdt_ExeName->SetEditText("C:\\card.exe");
    form->DBEdt_MeetingDate->SetEditText("1/2/2003");
    EXPECT_TRUE(form->IsDetailEmpty());
    form->DBEdt_keywords->SetEditText("fair");
    EXPECT_FALSE(form->IsDetailEmpty());
}

TEST_F(CardImportTest, ClearDetailBlanksTheContactAndDatesItToday) {
    Drop({Fixture("import-full.exe")});
    form->DBEdt_keywords->SetEditText("fair");
    form->ClearDetail();
    EXPECT_EQ(ContactTexts(), kNoTexts);
    EXPECT_EQ(form->DBEdt_MeetingDate->Text(), platform::DateToText(platform::Today()));
    EXPECT_EQ(form->DBEdt_ExeName->Text(), Fixture("import-full.exe"));
}

// The dialog opens in the user's documents the first time, then in the folder the last card came
// from, which the user's own settings keep.
TEST_F(CardImportTest, AddACardOpensWhereTheLastCardCameFrom) {
    const char* const userKey = "Software\\ZezadodezeVantoro";
    RegDeleteTreeA(HKEY_CURRENT_USER, userKey);
    char documents[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    const std::string fixtures = winui::app().ExeFolder() + "fixtures";
    for (const std::string& opened : {std::string(documents), fixtures}) {
        seam.AnswerChooseFile(Fixture("import-sample.exe"));
        Command(*form->AddaCard1);
        EXPECT_EQ(seam.ChooseFileFolder(), opened);
        Table().Cancel();
    }
    char kept[MAX_PATH] = "";
    DWORD size = sizeof kept;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\ZezadodezeVantoro\\VantoroDir", "LastCardFolder",
                           RRF_RT_REG_SZ, nullptr, kept, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(kept, fixtures);
    RegDeleteTreeA(HKEY_CURRENT_USER, userKey);
}

} // namespace
