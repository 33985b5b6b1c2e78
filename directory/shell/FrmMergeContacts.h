#pragma once
#include "directory/duplicates/GroupMerge.h"
#include "winui/Button.h"
#include "winui/CheckList.h"
#include "winui/ComboBox.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"

// The contacts of one group side by side, field by field, and the merged contact: where they differ the user
// picks the value kept. OK (Merge) leaves the choices in Merge(); Cancel changes nothing.
class TFrmMergeContacts : public winui::DialogForm {
public:
    TFrmMergeContacts(HWND owner, duplicates::GroupMerge merge);

    const duplicates::GroupMerge& Merge() const { return merge_; }

    winui::Label Lbl_Fields;
    winui::CheckList Lst_Fields;
    winui::Label Lbl_Keep;
    winui::ComboBox Cmb_Keep;
    winui::Button Btn_Merge, Btn_Cancel;

private:
    // The choice of a row's field, or nullptr where the contacts agree.
    duplicates::FieldChoice* ChoiceOfRow(int row);
    std::string CellOf(int row, int column);
    void RowSelected(int row);

    duplicates::GroupMerge merge_;
};
