/*
 * Shows a modal-style about box with a banner, three lines of text and two links, one to a web
 * page and one to a mail address. The constructor creates the controls and FormCreate then sizes
 * window and labels to the screen's font. Clicks on either link end in OpenDocument, which hands
 * the target to the winui seam.
 */
#include "directory/shell/FrmAbout.h"
#include "directory/shell/AboutBanner.h"
#include "directory/shell/MakerLinks.h"
#include "winui/Seam.h"
#include <algorithm>
#include <array>

namespace {

const COLORREF kLinkBlue = RGB(0, 0, 255);

// Shared by both links so that they look alike.
winui::Font LinkFont() {
    return {.underline = true, .color = kLinkBlue};
}

} // namespace

Tfrm_about::Tfrm_about()
    : winui::Form({.caption = "About",
                   .bounds = {.width = 408, .height = 241},
                   .clientSize = true,
                   .position = winui::FormPosition::ScreenCenter,
                   .border = winui::FormBorder::Dialog,
                   .focusFirstControl = false}),
      Panel1(*this, {.align = winui::Align::Client, .bevel = winui::Bevel::Raised}),
      Panel2(*this, {.bounds = {.height = 81}, .align = winui::Align::Top, .bevel = winui::Bevel::Raised}),
      Image1(Panel2, {.bounds = {1, 1, 406, 79}, .bitmap = IDB_ABOUT_BANNER, .center = true}),
      Label1(Panel1, {.bounds = {0, 8, 0, 24},
                      .caption = "We make your business card look terrific",
                      .font = winui::Font{.size = 14, .bold = true, .italic = true},
                      .alignment = winui::TextAlign::Center}),
      Label2(Panel1, {.bounds = {0, 40, 0, 13},
                      .caption = "For more information visit our web Site:",
                      .alignment = winui::TextAlign::Center}),
      Label3(Panel1, {.bounds = {0, 64, 0, 13},
                      .caption = maker::kWebAddress,
                      .font = LinkFont(),
                      .alignment = winui::TextAlign::Center,
                      .onClick = [this] { Label3Click(); }}),
      Label4(Panel1, {.bounds = {0, 88, 0, 13},
                      .caption = "For problems, questions :",
                      .alignment = winui::TextAlign::Center}),
      Label5(Panel1, {.bounds = {0, 112, 0, 13},
                      .caption = maker::kMailAddress,
                      .font = LinkFont(),
                      .alignment = winui::TextAlign::Center,
                      .onClick = [this] { Label5Click(); }}) {
    // It has no buttons: Escape closes it, as its close box does, and so does Enter where no link has the focus.
    OnEnterKey = [this] { Close(); };
    OnEscapeKey = [this] { Close(); };
    // Needs the finished labels, because it measures their texts.
    FormCreate();
}

// Meant to run once: the last loop stretches the labels to the window's width, after which their
// widths no longer tell how wide the texts are.
void Tfrm_about::FormCreate() {
    // Wider where a text in this screen's font needs it; each label spans the window so that its centred text
    // sits on the window's centre line.
    const std::array<winui::Label*, 5> labels{&Label1, &Label2, &Label3, &Label4, &Label5};
    int widest = 0;
    // Adds 8 units of margin on each side. At 100% scale a text of 420 needs 436, so a client area
    // of 408 grows by 28.
    for (winui::Label* label : labels)
        widest = std::max(widest, label->Width() + Scaled(16));
    if (widest > ClientRect().right)
        SetSize(Width() + widest - ClientRect().right, Height());
    // Read again, since SetSize may just have changed it.
    const int width = ClientRect().right;
    for (winui::Label* label : labels)
        label->SetSize(width, label->Height());
}

// Opens the very text the label shows, so the caption has to remain a complete address.
void Tfrm_about::Label3Click() {
    OpenDocument(Label3.Caption());
}

// The mailto: prefix makes the system open the address in the mail program.
void Tfrm_about::Label5Click() {
    OpenDocument("mailto:" + Label5.Caption());
}

void Tfrm_about::OpenDocument(const std::string& target) {
    winui::seam().OpenDocument(target);
}
