/*
 * Collects a contact's card fields, the card's texts and its picture, and writes a card program
 * from a template. The edits hold the current values, while suggested_ remembers the texts last
 * derived from the fields, so that edt_fieldChange can tell untouched texts from the user's own.
 * LoadPicture sets picture_ and pictureFile_, and btn_saveClick needs a picture before it builds
 * anything. A platform::Exception from reading, checking or writing is shown by Tell, and the
 * window stays open for another try.
 */
#include "directory/shell/FrmMakeCard.h"
#include "contact/FileNames.h"
#include "directory/cardmaker/CardContents.h"
#include "directory/cardmaker/CardFile.h"
#include "directory/cardmaker/PictureFile.h"
#include "directory/cards/VCGResource.h"
#include "platform/Exception.h"
#include "card/RunTable.h"
#include "card/PaintCardPicture.h"
#include "winui/Application.h"
#include "winui/Seam.h"

namespace {

using winui::Label;

// Both columns share this grid: row i starts at 36 + 24 * i. The last of the eight texts starts at
// 204 and ends at 225, just above the preview at 232, so another text row would run into it.
constexpr int RowHeight = 24;
constexpr int FirstRow = 36;
// Indexed together with suggested_ and edt_texts, so the order and the count of eight must match
// theirs.
constexpr const char* TextCaptions[] = {"Owner",     "Company",   "Title", "Address 1",
                                        "Address 2", "Address 3", "Mail",  "Web"};
constexpr const char* Caption = "Make a card";

} // namespace

// suggested_ and the text edits start out equal, so every text counts as untouched until the user
// edits it.
TFrm_MakeCard::TFrm_MakeCard(const std::array<std::string, 14>& fields, std::string templatePath)
    : winui::DialogForm({.caption = Caption,
                         .bounds = {.width = 716, .height = 512},
                         .clientSize = true,
                         .position = winui::FormPosition::ScreenCenter,
                         .border = winui::FormBorder::Dialog}),
      lbl_fields(*this, {.bounds = {12, 12, 0, 0}, .caption = "Fields the directory imports:"}),
      lbl_texts(*this, {.bounds = {310, 12, 0, 0}, .caption = "Texts the card shows:"}),
      img_preview(*this,
                  {.bounds = {310, 232, 394, 173}, .hint = "The card's picture, as the card shows it"}),
      btn_picture(*this, {.bounds = {310, 414, 90, 25},
                          .caption = "&Picture...",
                          .onClick = [this] { btn_pictureClick(); }}),
      lbl_picture(*this, {.bounds = {408, 420, 296, 13},
                          .caption = "No picture chosen yet",
                          .autoSize = false,
                          .showAccelChar = false}),
      chk_scale(*this, {.bounds = {310, 446, 394, 20},
                        .caption = "&Scale the picture to the card, keeping its proportions",
                        .checked = true,
                        .onClick = [this] { chk_scaleClick(); }}),
      btn_save(*this, {.bounds = {516, 476, 104, 25},
                       .caption = "Save card &as...",
                       .isDefault = true,
                       .onClick = [this] { btn_saveClick(); }}),
      btn_close(
          *this,
          {.bounds = {628, 476, 76, 25}, .caption = "Close", .onClick = [this] { EndModal(IDCANCEL); }}),
      templatePath_(std::move(templatePath)), suggested_(cardmaker::SuggestedTexts(fields)) {
    // Index i means the same field in fields, CardStringId and edt_fields; Card() relies on this
    // order when it reads the edits back.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int top = FirstRow + RowHeight * static_cast<int>(i);
        FieldLabels.push_back(
            std::make_unique<Label>(*this, Label::Args{.bounds = {12, top + 4, 0, 0},
                                                       .caption = std::string(CardStringId[i].Field)}));
        edt_fields.push_back(std::make_unique<winui::Edit>(
            *this, winui::Edit::Args{.bounds = {100, top, 190, 21}, .text = fields[i]}));
        // The handler reads all fourteen field edits and all eight text edits, so no field may be
        // changed before both loops are done.
        edt_fields.back()->OnChange = [this] { edt_fieldChange(); };
    }
    for (std::size_t i = 0; i < suggested_.size(); ++i) {
        const int top = FirstRow + RowHeight * static_cast<int>(i);
        TextLabels.push_back(std::make_unique<Label>(
            *this, Label::Args{.bounds = {310, top + 4, 0, 0}, .caption = TextCaptions[i]}));
        edt_texts.push_back(std::make_unique<winui::Edit>(
            *this, winui::Edit::Args{.bounds = {390, top, 314, 21}, .text = suggested_[i]}));
    }
    // The Tab key goes through the fields and the texts first: the buttons, made before them, go last.
    for (HWND after : {btn_picture.Handle(), chk_scale.Handle(), btn_save.Handle(), btn_close.Handle()})
        SetWindowPos(after, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Enter takes the same path as the save button, with the same checks.
    OnEnter = [this] { btn_saveClick(); };
    OnEscape = [this] { EndModal(IDCANCEL); };
}

void TFrm_MakeCard::edt_fieldChange() {
    // A text the user has not changed follows the fields; one the user wrote stays as written.
    std::array<std::string, 14> fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = edt_fields[i]->Text();
    // Each text is compared with the old suggestion before it gets the new one. If "Ann" was
    // suggested and the fields now give "Anna", an edit still showing "Ann" becomes "Anna", while
    // one showing "Annie" stays. A text typed back to the current suggestion follows the fields
    // again.
    const std::array<std::string, 8> suggested = cardmaker::SuggestedTexts(fields);
    for (std::size_t i = 0; i < suggested.size(); ++i)
        if (edt_texts[i]->Text() == suggested_[i])
            edt_texts[i]->SetText(suggested[i]);
    // Only after the loop, which still needs the old suggestions to compare with.
    suggested_ = suggested;
}

// Cancelling the file dialog keeps the picture chosen before.
void TFrm_MakeCard::btn_pictureClick() {
    if (std::optional<std::string> file = winui::seam().ChooseFileOfType(
            Handle(), "The card's picture", "Pictures (*.bmp, *.png)|*.bmp;*.png|All files|*.*"))
        LoadPicture(*file);
}

// The fit is applied while the file is read, so a changed check box means reading the file again.
// Before a picture is chosen there is nothing to read.
void TFrm_MakeCard::chk_scaleClick() {
    if (!pictureFile_.empty())
        LoadPicture(pictureFile_);
}

void TFrm_MakeCard::LoadPicture(const std::string& path) {
    try {
        const cardmaker::PictureFit fit =
            chk_scale.Checked() ? cardmaker::PictureFit::Scaled : cardmaker::PictureFit::Corner;
        // If reading throws, the assignments are skipped, and the earlier picture, its path and
        // its caption all stay.
        picture_ = cardmaker::ReadCardPicture(path, fit);
        // When chk_scaleClick calls, path refers to pictureFile_ itself; std::string allows such a
        // self-assignment.
        pictureFile_ = path;
        lbl_picture.SetCaption(path);
        // The preview is painted from the encoded run table rather than from the bitmap directly.
        cardfile::PaintCardPicture(img_preview.Canvas(), EncodeRunTable(*picture_, path));
    } catch (const platform::Exception& error) {
        Tell(error.Message());
    }
}

// Copies by position, so the edits must be at least as many as the card's fields and texts.
CardDescription TFrm_MakeCard::Card() const {
    CardDescription card;
    for (std::size_t i = 0; i < card.Fields.size(); ++i)
        card.Fields[i] = edt_fields[i]->Text();
    for (std::size_t i = 0; i < card.Texts.size(); ++i)
        card.Texts[i] = edt_texts[i]->Text();
    return card;
}

void TFrm_MakeCard::btn_saveClick() {
    // CardContents below dereferences picture_, which is empty until a picture has been read.
    if (!picture_) {
        Tell("Choose the card's picture first.");
        return;
    }
    try {
        // Everything a card needs is checked before the user is asked where to put it.
        const CardDescription description = Card();
        const CardResources card = cardmaker::CardContents(description, *picture_, pictureFile_);
        cardmaker::CheckCardTemplate(templatePath_);
        // The card is named after its owner, as a saved vCard is.
        const auto field = [&](std::string_view name) { return description.Fields[CardFieldIndex(name)]; };
        // The name parts are found by field name through CardFieldIndex, so this line does not
        // depend on the order of the edits.
        const std::string name = exchange::ContactFileName(field("FirstName"), field("LastName"), field("Company"));
        int type = 1;
        const std::optional<std::string> target =
            winui::seam().ChooseSaveFile(Handle(), "Save card as", "Card programs (*.exe)|*.exe", "exe",
                                         winui::DocumentsFolder() + name + ".exe", type);
        // Cancelling here writes nothing and leaves savedCard_ as it was.
        if (!target)
            return;
        cardmaker::WriteCardFile(templatePath_, *target, card);
        // Set only once WriteCardFile has returned; if it throws, SavedCard() still names the
        // previous card.
        savedCard_ = *target;
        // What older directories read in other letters is told once, with the card made.
        const std::string note = TransliterationNote(description);
        winui::seam().ShowInformation(Handle(), "The card \"" + *target + "\" is made." + (note.empty() ? "" : "\n\n" + note),
                                      winui::app().Title());
    } catch (const platform::Exception& error) {
        Tell(error.Message());
    }
}

void TFrm_MakeCard::Tell(const std::string& text) {
    winui::seam().ShowMessage(Handle(), text, winui::app().Title());
}
