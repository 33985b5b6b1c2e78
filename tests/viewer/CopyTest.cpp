/*
 * Drives the card form through its menu commands and reads back what other programs would see, the
 * clipboard text and the window caption, with the sample description as the oracle.
 */
#include "RecordingSeam.h"
#include "tests/support/CardFields.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "winui/Clipboard.h"
#include <gtest/gtest.h>

namespace {

TEST(FrmViewerCopy, CopyPutsExactlyTheEightCardLinesOnTheClipboardInBothStates) {
    winui::app().Initialize();
    winui::RecordingSeam seam;
    TFrm_Visit form;
    form.Show();
    const std::string expected = CardLinesText(Description(VNTR_SAMPLE_CARD));
    ASSERT_EQ(expected.find("Memo1"), std::string::npos);

    // A marker text, so that a copy that does nothing cannot pass.
    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);

    SendMessageA(form.Handle(), WM_COMMAND, form.About1.Id(), 0);
    // The marker is needed again, since the clipboard already holds the expected lines from the
    // first copy.
    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);
}

// What another program reads of the caption: the owner's name in its own characters, whatever the script.
TEST(FrmViewerCopy, TheCaptionIsTheOwnerAsWritten) {
    winui::app().Initialize();
    winui::RecordingSeam seam;
    TFrm_Visit form;
    const std::string owner = Description(VNTR_SAMPLE_CARD).Texts[0];
    // One wide character per UTF-8 byte is always room enough: four bytes become at most two
    // units. The call returns the true length, or 0 for invalid UTF-8, which leaves the string
    // empty.
    std::wstring expected(owner.size(), L'\0');
    expected.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, owner.data(), static_cast<int>(owner.size()),
                            expected.data(), static_cast<int>(expected.size()))));
    ASSERT_FALSE(expected.empty()) << "the description is UTF-8";
    wchar_t caption[200] = L"";
    GetWindowTextW(form.Handle(), caption, 200);
    EXPECT_EQ(caption, expected);
}

} // namespace
