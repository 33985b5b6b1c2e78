#pragma once
#include "card/CardBitmap.h"
#include "card/CardDescription.h"
#include "winui/Button.h"
#include "winui/DialogForm.h"
#include "winui/Edit.h"
#include "winui/Label.h"
#include "winui/Picture.h"
#include "winui/Toggle.h"
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Makes a card program for a contact: its fourteen card fields, the eight texts the card shows (suggested
// from the fields until the user changes them), a picture from a file with a preview painted as the card
// paints it, and "Save card as..." which writes the card program where the user says.
class TFrm_MakeCard : public winui::DialogForm {
public:
    // fields: the contact's card fields, in card string order. templatePath: the card program a card
    // is made from.
    TFrm_MakeCard(const std::array<std::string, 14>& fields, std::string templatePath);

    void edt_fieldChange();
    void btn_pictureClick();
    void chk_scaleClick();
    void btn_saveClick();
    // Reads the picture as the check box says, shows it in the preview; tells the user when it cannot.
    void LoadPicture(const std::string& path);
    // The card as the window now describes it.
    CardDescription Card() const;
    // The card written last; empty before one is.
    const std::string& SavedCard() const { return savedCard_; }

    winui::Label lbl_fields;
    winui::Label lbl_texts;
    std::vector<std::unique_ptr<winui::Label>> FieldLabels;
    std::vector<std::unique_ptr<winui::Edit>> edt_fields; // in card string order
    std::vector<std::unique_ptr<winui::Label>> TextLabels;
    std::vector<std::unique_ptr<winui::Edit>> edt_texts; // in CardTextNames order
    winui::Picture img_preview;
    winui::Button btn_picture;
    winui::Label lbl_picture;
    winui::CheckBox chk_scale;
    winui::Button btn_save;
    winui::Button btn_close;

private:
    void Tell(const std::string& text);

    std::string templatePath_;
    std::array<std::string, 8> suggested_;
    std::optional<CardBitmap> picture_;
    std::string pictureFile_;
    std::string savedCard_;
};
