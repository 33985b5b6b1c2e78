/*
 * Follows a vCard file from the command line into the contact table. ImportRequestOf turns a
 * command line into a full path or nothing, HandImportToRunningDirectory gives a path to a window
 * that is already up, and QueueImport gives one to a window that has just started. Neither way
 * imports at once: the window acts when its messages run, so the tests process messages, wait for
 * the work where an import is expected, and then read the seam's log and the table.
 */
#include "tests/support/MainWindowFixture.h"
#include "directory/shell/ImportRequest.h"
#include "tests/support/TempDir.h"
#include "platform/Utf16.h"

namespace {

using Log = std::vector<std::string>;

TEST(ImportRequestTest, TheCommandLineNamesTheFileAsAFullPath) {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::string here = platform::Utf8FromUtf16(current);
    struct Case {
        const wchar_t* commandLine;
        std::optional<std::string> file;
    } cases[] = {
        {L"VNTRDir.exe", std::nullopt},
        {L"\"C:\\Program Files\\VNTRDir.exe\" /import \"C:\\cards\\Anne Martin.vcf\"", "C:\\cards\\Anne Martin.vcf"},
        {L"VNTRDir.exe /IMPORT C:\\x.vcf", "C:\\x.vcf"},
        {L"VNTRDir.exe /import C:\\Łukasz\\Wróblewski.vcf", "C:\\Łukasz\\Wróblewski.vcf"},
        {L"VNTRDir.exe /import card.vcf", here + (here.ends_with('\\') ? "" : "\\") + "card.vcf"},
        {L"VNTRDir.exe /import", std::nullopt},
        {L"VNTRDir.exe C:\\x.vcf", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportRequestOf(c.commandLine), c.file) << platform::Utf8FromUtf16(c.commandLine);
}

TEST(ImportRequestTest, WithoutARunningDirectoryNothingTakesTheFile) {
    EXPECT_FALSE(HandImportToRunningDirectory("C:\\nowhere\\card.vcf"));
}

class HandedImportTest : public StartedMainWindowTest {
protected:
    // The N line holds last name, first name and three empty parts, as vCard orders them. The file
    // name matters as well, for the summary quotes it.
    std::string CardFile(const std::string& name, const std::string& last, const std::string& first) {
        const std::string path = dir.File(name);
        WriteFile(path, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + ";" + first + ";;;\r\nEND:VCARD\r\n");
        return path;
    }
    TempDir dir;
};

// The running window takes the file and imports it as File > Import contacts... does: a question for a contact
// already there, then the summary.
TEST_F(HandedImportTest, TheRunningWindowImportsAHandedFile) {
    PostContact({{"LastName", "Martin"}, {"FirstName", "Anne"}});
    seam.Clear();
    seam.AnswerAsk(1); // Add as new
    const std::string file = CardFile("anne.vcf", "Martin", "Anne");
    ASSERT_TRUE(HandImportToRunningDirectory(file));
    winui::app().ProcessMessages();
    WaitForWork();
    ASSERT_EQ(seam.Log().size(), 2u);
    EXPECT_TRUE(seam.Log()[0].starts_with("Ask: This contact is already in the directory:")) << seam.Log()[0];
    EXPECT_EQ(seam.Log()[1], "Message: Import of 'anne.vcf':\n\n1 contact added, 0 updated, 0 skipped (already in "
                             "the directory).");
    EXPECT_EQ(Table().RecordCount(), 2);
}

TEST_F(HandedImportTest, AFileNamedAtStartIsImportedOnceTheWindowRuns) {
    form->QueueImport(CardFile("start.vcf", "Bernard", "Luc"));
    EXPECT_EQ(Table().RecordCount(), 0);
    winui::app().ProcessMessages();
    WaitForWork();
    EXPECT_EQ(seam.Log(), (Log{"Message: Import of 'start.vcf':\n\n1 contact added, 0 updated, 0 skipped (already "
                               "in the directory)."}));
    EXPECT_EQ(Value("LastName"), "Bernard");
}

// Under an open window of the program's own the table is left alone, and the user is told.
TEST_F(HandedImportTest, AFileHandedWhileAnotherWindowIsOpenIsRefusedAndSaid) {
    const std::string file = CardFile("later.vcf", "Petit", "Zoé");
    // A disabled main window is how an open modal window leaves it. It is enabled again only after
    // the messages ran, because the refusal is decided then; the hand-over itself still answers
    // true.
    EnableWindow(form->Handle(), FALSE);
    ASSERT_TRUE(HandImportToRunningDirectory(file));
    winui::app().ProcessMessages();
    EnableWindow(form->Handle(), TRUE);
    EXPECT_EQ(seam.Log(), (Log{"Message: '" + file +
                               "' was not imported: another window of the directory is open. Close it, then "
                               "import the file with File > Import contacts...."}));
    EXPECT_EQ(Table().RecordCount(), 0);
}

} // namespace
