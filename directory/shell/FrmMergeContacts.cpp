/*
 * Shows a group's contacts as columns and their fields as rows, with the merged value in the last
 * column. A row's number is also its ContactField value, which links the list to merge_. Selecting
 * a row fills Cmb_Keep with that field's values, and a pick there is written straight into merge_,
 * from which the Merged column is drawn. The caller reads Merge() after the window closes with
 * IDOK.
 */
#include "directory/shell/FrmMergeContacts.h"
#include <algorithm>

namespace {

using exchange::ContactField;

constexpr int kFieldWidth = 90, kContactWidth = 150, kMargin = 12;

// The + 1 makes room for the Merged column. Two contacts give 24 + 90 + 450 + 24 = 588; one gives
// 438, raised to 560; five give 1038, cut to 980.
int WidthFor(std::size_t contacts) {
    return std::clamp(kMargin * 2 + kFieldWidth + static_cast<int>(contacts + 1) * kContactWidth + 24, 560, 980);
}

} // namespace

// The base and the controls take their widths from merge, so it may be moved into merge_ only
// after them; merge_ is therefore declared last.
TFrmMergeContacts::TFrmMergeContacts(HWND owner, duplicates::GroupMerge merge)
    : winui::DialogForm({.caption = "Merge contacts",
                         .bounds = {0, 0, WidthFor(merge.Contacts().size()), 420},
                         .clientSize = true,
                         .position = winui::FormPosition::ScreenCenter,
                         .border = winui::FormBorder::Dialog}),
      Lbl_Fields(*this, {.bounds = {kMargin, 12, 0, 0},
                         .caption = "&Fields of the contacts; where they differ, pick the value to keep:"}),
      Lst_Fields(*this, {.bounds = {kMargin, 30, WidthFor(merge.Contacts().size()) - 2 * kMargin, 310}}),
      Lbl_Keep(*this, {.bounds = {kMargin, 354, 0, 0}, .caption = "&Keep:"}),
      Cmb_Keep(*this, {.bounds = {60, 350, 300, 200}, .style = winui::ComboStyle::DropDownList, .dropDownCount = 12}),
      Btn_Merge(*this, {.bounds = {WidthFor(merge.Contacts().size()) - 2 * (80 + 8) - 4, 384, 80, 25},
                        .caption = "&Merge", .isDefault = true, .onClick = [this] { EndModal(IDOK); }}),
      Btn_Cancel(*this, {.bounds = {WidthFor(merge.Contacts().size()) - 80 - kMargin, 384, 80, 25},
                         .caption = "Cancel", .onClick = [this] { EndModal(IDCANCEL); }}),
      merge_(std::move(merge)) {
    OnEnter = [this] { EndModal(IDOK); };
    OnEscape = [this] { EndModal(IDCANCEL); };
    if (owner)
        SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    std::vector<winui::CheckList::Column> columns = {{"Field", Lst_Fields.Scaled(kFieldWidth)}};
    for (std::size_t i = 0; i < merge_.Contacts().size(); ++i)
        columns.push_back({"Contact " + std::to_string(i + 1), Lst_Fields.Scaled(kContactWidth)});
    columns.push_back({"Merged", Lst_Fields.Scaled(kContactWidth)});
    Lst_Fields.SetColumns(columns);
    Lst_Fields.CellText = [this](int row, int column) { return CellOf(row, column); };
    Lst_Fields.OnSelect = [this](int row) { RowSelected(row); };
    Lst_Fields.SetRowCount(static_cast<int>(exchange::kFieldCount));
    // The item index is an index into choice->values, because RowSelected adds the values in that
    // order. A pick changes one field only, so redrawing its row is enough.
    Cmb_Keep.OnChange = [this] {
        duplicates::FieldChoice* choice = ChoiceOfRow(Lst_Fields.Selected());
        if (!choice || Cmb_Keep.ItemIndex() < 0)
            return;
        choice->chosen = static_cast<std::size_t>(Cmb_Keep.ItemIndex());
        Lst_Fields.RedrawRow(Lst_Fields.Selected());
    };
    // The first field with a choice is where the user starts.
    int first = 0;
    // Stops at the last row if no field has a choice, so first is a valid row either way.
    while (first + 1 < static_cast<int>(exchange::kFieldCount) && !ChoiceOfRow(first))
        ++first;
    Lst_Fields.Select(first);
    // Fills Cmb_Keep for the first row without relying on Select to call OnSelect.
    RowSelected(first);
}

// The pointer leads into merge_'s own choices, so writing through it changes the merge. A negative
// row means no selection.
duplicates::FieldChoice* TFrmMergeContacts::ChoiceOfRow(int row) {
    if (row < 0)
        return nullptr;
    const auto field = static_cast<ContactField>(row);
    auto& choices = merge_.Choices();
    const auto at = std::find_if(choices.begin(), choices.end(), [&](const auto& c) { return c.field == field; });
    return at == choices.end() ? nullptr : &*at;
}

// With two contacts, column 0 is the field's name, 1 and 2 are the contacts and 3 is the merged
// value. The star marks fields with a choice.
std::string TFrmMergeContacts::CellOf(int row, int column) {
    const auto field = static_cast<ContactField>(row);
    const std::size_t contacts = merge_.Contacts().size();
    if (column == 0)
        return std::string(exchange::kFieldNames[static_cast<std::size_t>(row)]) + (ChoiceOfRow(row) ? " *" : "");
    if (static_cast<std::size_t>(column) <= contacts)
        return merge_.Contacts()[static_cast<std::size_t>(column) - 1][field];
    return merge_.Result()[field];
}

void TFrmMergeContacts::RowSelected(int row) {
    // Cleared before the early return, so a field without a choice shows an empty, disabled box.
    Cmb_Keep.Clear();
    const duplicates::FieldChoice* choice = ChoiceOfRow(row);
    Cmb_Keep.SetEnabled(choice != nullptr);
    if (!choice)
        return;
    for (const std::string& value : choice->values)
        Cmb_Keep.AddItem(value);
    // Brings back the value chosen for this field earlier, so moving between rows loses no pick.
    Cmb_Keep.SetItemIndex(static_cast<int>(choice->chosen));
}
