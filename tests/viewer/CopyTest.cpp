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

    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);

    SendMessageA(form.Handle(), WM_COMMAND, form.About1.Id(), 0);
    winui::SetClipboardText(form.Handle(), "before");
    SendMessageA(form.Handle(), WM_COMMAND, form.Cop1.Id(), 0);
    EXPECT_EQ(winui::ClipboardText(form.Handle()), expected);
}

} // namespace
