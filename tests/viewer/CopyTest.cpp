#include "RecordingSeam.h"
#include "tools/cardgen/CardDescription.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "winui/Clipboard.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {

CardDescription Sample() {
    std::ifstream in(VNTR_SAMPLE_CARD, std::ios::binary);
    return ParseCardDescription(in, "sample");
}

// The eight card lines in card order, from the card's description.
std::string SampleLines() {
    const CardDescription card = Sample();
    const std::size_t order[] = {1, 0, 2, 3, 4, 5, 6, 7}; // company first, then the owner
    std::string lines;
    for (std::size_t i : order)
        lines += (lines.empty() ? "" : "\r\n") + card.Texts[i];
    return lines;
}

TEST(FrmViewerCopy, CopyPutsExactlyTheEightCardLinesOnTheClipboardInBothStates) {
    winui::app().Initialize();
    winui::RecordingSeam seam;
    TFrm_Visit form;
    form.Show();
    const std::string expected = SampleLines();
    ASSERT_EQ(expected.find("Memo1"), std::string::npos);

    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);

    SendMessageA(form.Handle(), WM_COMMAND, form.About1.Id(), 0);
    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);
}

// What another program reads of the caption: the owner's name in its own characters, whatever the script.
TEST(FrmViewerCopy, TheCaptionIsTheOwnerAsWritten) {
    winui::app().Initialize();
    winui::RecordingSeam seam;
    TFrm_Visit form;
    const std::string owner = Sample().Texts[0];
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
