#include "RecordingSeam.h"
#include "tools/cardgen/CardDescription.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"
#include "winui/Clipboard.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {

// The eight card lines in card order, from the sample's description.
std::string SampleLines() {
    std::ifstream in(VNTR_SAMPLE_CARD, std::ios::binary);
    const CardDescription card = ParseCardDescription(in, "sample");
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

} // namespace
