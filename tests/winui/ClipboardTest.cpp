/*
 * Puts UTF-8 text on the system clipboard and reads it back, through the same wrapper and also as
 * another program would, so that a mistake made alike in both directions cannot hide. A memo's
 * copied selection is read back through the wrapper.
 */
#include "winui/Application.h"
#include "winui/Clipboard.h"
#include "winui/Form.h"
#include "winui/Memo.h"
#include <gtest/gtest.h>

using namespace winui;

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app().Initialize(); }
    Form form{{.caption = "Clipboard", .bounds = {0, 0, 300, 200}}};
};

// Asks Windows itself for the UTF-16 text; the copy is made before CloseClipboard, since the
// handle belongs to the clipboard.
std::wstring UnicodeOnTheClipboard(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner))
        return L"(not opened)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST_F(ClipboardTest, TextGoesAndComesBackWhole) {
    const std::string block = "Ann Smith\r\nAcme & Co\r\n\r\n12, rue d'été\r\nŁódź 山田 \xF0\x9F\x98\x80";
    SetClipboardText(form.Handle(), block);
    EXPECT_EQ(ClipboardText(form.Handle()), block);
    // What another program reads: the characters, not the UTF-8 bytes read in the locale's code page.
    EXPECT_EQ(UnicodeOnTheClipboard(form.Handle()),
              L"Ann Smith\r\nAcme & Co\r\n\r\n12, rue d'\u00e9t\u00e9\r\n\u0141\u00f3d\u017a \u5c71\u7530 "
              L"\U0001F600");
    // Empty text must replace the block, not leave it standing.
    SetClipboardText(form.Handle(), "");
    EXPECT_EQ(ClipboardText(form.Handle()), "");
}

TEST_F(ClipboardTest, MemoCopiesItsSelection) {
    Memo memo(form, {.bounds = {0, 0, 200, 100}, .lines = {"Ζωή Παπαδοπούλου", "Acme"}});
    memo.SelectAll();
    memo.CopyToClipboard();
    EXPECT_EQ(ClipboardText(form.Handle()), "Ζωή Παπαδοπούλου\r\nAcme");
}

} // namespace
