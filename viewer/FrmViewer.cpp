#include "viewer/FrmViewer.h"
#include "CardTexts.h"
#include "card/CardStrings.h"
#include "contact/FileNames.h"
#include "contact/VCardWriter.h"
#include "platform/Utf8.h"
#include "platform/WholeFile.h"
#include "viewer/Data.h"
#include "card/PaintCardPicture.h"
#include "card/PictureDecoder.h"
#include "winui/Application.h"
#include "winui/MenuCaption.h"
#include "winui/Seam.h"
#include "platform/Utf16.h"
#include <algorithm>

namespace {

using winui::Font;
using winui::TextAlign;

constexpr COLORREF clBlue = RGB(0, 0, 255);
constexpr COLORREF clGreen = RGB(0, 128, 0);

// Designed at 96 dpi, where these point sizes are the designed heights: 8 pt is -11 pixels,
// 10 pt -13, 12 pt -16 and 16 pt -21.
const Font WindowFont{};
const Font LinkFont{.underline = true, .color = clBlue};

// An about page label: left edge 0, centred, sized to its text.
winui::Label::Args AboutLabel(int top, int height, const char* caption, std::optional<Font> font,
                              std::function<void()> onClick) {
    return {.bounds = {0, top, 0, height},
            .caption = caption,
            .font = std::move(font),
            .alignment = TextAlign::Center,
            .autoSize = true,
            .onClick = std::move(onClick)};
}

// A string of the program's own string table; empty when it has none under the id.
std::string OwnString(std::int32_t id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                   reinterpret_cast<LPWSTR>(&text), 0); // 0: a pointer into the resource
    if (length <= 0)
        return {};
    return platform::Utf8FromUtf16Bytes(
        {reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length) * sizeof(wchar_t)});
}

// The item's caption followed by a space and the text, shown as written.
void AddToCaption(winui::MenuItem& item, const std::string& text) {
    item.SetCaption(item.Caption() + " " + winui::LiteralCaption(text));
}

} // namespace

TFrm_Visit::TFrm_Visit()
    : winui::Form({.caption = "Frm_Visit",
                   .bounds = {0, 0, 513, 347},
                   .clientSize = true,
                   .position = winui::FormPosition::ScreenCenter,
                   .border = winui::FormBorder::Single,
                   .font = WindowFont}),
      About1(PopupMenu1.Add({.caption = "&About...", .checked = false, .onClick = ShowAbout()})),
      N3(PopupMenu1.Add({.caption = "-"})),
      Cop1(PopupMenu1.Add({.caption = "&Copy", .onClick = [this] { Cop1Click(); }})),
      Mailto1(
          PopupMenu1.Add({.caption = "&Mail to ", .enabled = false, .onClick = [this] { Mailto1Click(); }})),
      Visit1(PopupMenu1.Add({.caption = "&Visit", .visible = false, .onClick = [this] { Visit1Click(); }})),
      SaveVCard1(PopupMenu1.Add({.caption = "&Save as vCard...", .onClick = [this] { SaveVCard1Click(); }})),
      N2(PopupMenu1.Add({.caption = "-"})),
      Close1(PopupMenu1.Add({.caption = "C&lose", .onClick = [this] { Close1Click(); }})),
      Image1(*this, {.align = winui::Align::Client, .hint = "Right click for a Menu...", .showHint = true}),
      Label1(*this, AboutLabel(24, 24, "Vantoro",
                               Font{.face = "Arial", .size = 16, .italic = true, .color = clGreen}, ShowAbout())),
      Label2(*this, AboutLabel(112, 13, "http://www.example.org/", LinkFont, [this] { Label2Click(); })),
      Label3(*this, AboutLabel(48, 16, "Put your business card on each PC.",
                               Font{.size = 10, .italic = true}, ShowAbout())),
      Label4(*this, AboutLabel(64, 13, "For more Information contact us at ", std::nullopt, ShowAbout())),
      Label5(*this, AboutLabel(80, 13, "info@example.org", LinkFont, [this] { Label5Click(); })),
      Label6(*this, AboutLabel(96, 13, "Or visit our Web Site", std::nullopt, ShowAbout())),
      Label7(*this, AboutLabel(144, 13, "Copyright (C) 1999 Diravivore Vantoro", std::nullopt, ShowAbout())),
      Label8(*this, AboutLabel(0, 23, "Diravivore", Font{.face = "Arial Black", .size = 12, .color = clBlue},
                               ShowAbout())),
      Memo1(*this, {.bounds = {0, 0, 185, 89},
                    .lines = {"Memo1"},
                    .scrollBars = false,
                    .wordWrap = false,
                    .visible = false}) {
    SetPopupMenu(&PopupMenu1);
    Image1.SetPopupMenu(&PopupMenu1);
    // A click on the window itself: on the about page, where the picture does not cover it.
    OnClick = ShowAbout();
    // Enter and Escape leave the about page for the card; Escape on the card closes it, as its menu's Close.
    OnEnterKey = [this] {
        if (About1.Checked())
            About1Click();
    };
    OnEscapeKey = [this] {
        if (About1.Checked())
            About1Click();
        else
            Close();
    };
    OnShow = [this] {
        // Centred at the size it is first shown in, not the designed one.
        if (shown_)
            return;
        shown_ = true;
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        SetPosition(work.left + (work.right - work.left - Width()) / 2,
                    work.top + (work.bottom - work.top - Height()) / 2);
    };
    FormCreate();
}

void TFrm_Visit::FormCreate() {
    winui::app().SetTitle(CardOwner);
    SetText(CardOwner);
    AddToCaption(Mailto1, CardMail);
    Mailto1.SetEnabled(true);
    Visit1.SetVisible(true);
    AddToCaption(Visit1, CardWeb);
    Memo1.Clear();
    SetWindowPos(Image1.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Tab goes down the page: the mail link above the web link.
    SetWindowPos(Label2.Handle(), Label5.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowLinks(false);
    // All eight at once: an empty line is a line, and added one by one to an empty memo it would vanish.
    Memo1.SetLines(
        {CardCompany, CardOwner, CardTitle, CardAddress1, CardAddress2, CardAddress3, CardMail, CardWeb});
    // While the window has its designed size: the canvas is made at the picture control's size.
    DrawCardPicture();
    SetClientSize(Scaled(cardfile::CardPictureWidth), Scaled(cardfile::CardPictureHeight));
}

std::array<winui::Label*, 8> TFrm_Visit::AboutLabels() {
    return {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8};
}

void TFrm_Visit::About1Click() {
    if (About1.Checked()) {
        Image1.Show();
        ShowLinks(false);
        About1.SetChecked(false);
        SetClientSize(Scaled(cardfile::CardPictureWidth), Scaled(cardfile::CardPictureHeight));
        return;
    }
    Image1.Hide();
    // Measured from the texts every time: the widths set below must not feed the next measure.
    int width = 0, height = 0;
    std::array<winui::Label*, 8> fromTop = AboutLabels();
    for (winui::Label* label : fromTop) {
        label->AdjustSize();
        width = std::max(width, label->Width());
        height += label->Height();
    }
    // A font taller than designed (another resolution, a face the system lacks) pushes the texts below it
    // down.
    std::sort(fromTop.begin(), fromTop.end(),
              [](winui::Label* a, winui::Label* b) { return a->Top() < b->Top(); });
    int bottom = 0;
    for (winui::Label* label : fromTop) {
        if (label->Top() < bottom)
            label->SetPosition(label->Left(), bottom);
        bottom = label->Top() + label->Height();
    }
    SetClientSize(width + Scaled(5), std::max(height + Scaled(35), bottom));
    const int clientWidth = ClientRect().right;
    for (winui::Label* label : AboutLabels())
        label->SetSize(clientWidth, label->Height());
    ShowLinks(true);
    About1.SetChecked(true);
}

void TFrm_Visit::ShowLinks(bool shown) {
    Label2.SetVisible(shown);
    Label5.SetVisible(shown);
}

void TFrm_Visit::Cop1Click() {
    Memo1.SelectAll();
    Memo1.CopyToClipboard();
}

void TFrm_Visit::Mailto1Click() {
    Lance(CardMailTo);
}

void TFrm_Visit::Visit1Click() {
    Lance(CardWeb);
}

void TFrm_Visit::SaveVCard1Click() {
    const exchange::Contact owner = exchange::CardOwner(OwnString, CardFields);
    int type = 1;
    const std::optional<std::string> path = winui::seam().ChooseSaveFile(
        Handle(), "Save as vCard", "vCard files (*.vcf)|*.vcf|All files (*.*)|*.*", "vcf",
        winui::DocumentsFolder() + exchange::ContactFileName(owner) + ".vcf", type);
    if (!path)
        return;
    std::string text;
    exchange::AppendVCard(text, owner, exchange::ContactUid(owner, 0));
    platform::ReplacingFile file(*path);
    file.Write(text.data(), text.size());
    file.Commit();
}

void TFrm_Visit::Label5Click() {
    Lance("mailto:" + Label5.Caption());
}

void TFrm_Visit::Label2Click() {
    Lance(Label2.Caption());
}

void TFrm_Visit::Close1Click() {
    Close();
}

void TFrm_Visit::Lance(const std::string& target) {
    winui::seam().OpenDocument(target);
}

void TFrm_Visit::DrawCardPicture() {
    cardfile::PaintCardPicture(Image1.Canvas(), {CardPicture, CardPictureLength});
}

void TFrm_Visit::SetClientSize(int width, int height) {
    const RECT client = ClientRect();
    SetSize(Width() + width - client.right, Height() + height - client.bottom);
}
