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

TEST_F(ClipboardTest, TextGoesAndComesBackWhole) {
    const std::string block = "Ann Smith\r\nAcme & Co\r\n\r\n12, rue \xE9t\xE9\r\nParis";
    SetClipboardText(form.Handle(), block);
    EXPECT_EQ(ClipboardText(form.Handle()), block);
    SetClipboardText(form.Handle(), "");
    EXPECT_EQ(ClipboardText(form.Handle()), "");
}

TEST_F(ClipboardTest, MemoCopiesItsSelection) {
    Memo memo(form, {.bounds = {0, 0, 200, 100}, .lines = {"Ann Smith", "Acme"}});
    memo.SelectAll();
    memo.CopyToClipboard();
    EXPECT_EQ(ClipboardText(form.Handle()), "Ann Smith\r\nAcme");
}

} // namespace
