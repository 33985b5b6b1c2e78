#include "winui/ChoiceListBox.h"
#include "winui/Button.h"
#include "winui/ComboBox.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"
#include "winui/ListGrid.h"

namespace winui {

bool ChoiceListBox(HWND owner, const std::string& caption, const std::string& text,
                   const std::vector<std::string>& items, const std::vector<std::string>& choices,
                   std::vector<int>& chosen) {
    std::vector<int> working = chosen;
    working.resize(items.size(), 0);
    DialogForm box({.caption = caption,
                    .bounds = {.width = 480, .height = 380},
                    .clientSize = true,
                    .position = FormPosition::ScreenCenter,
                    .border = FormBorder::Dialog});
    box.OnEnter = [&box] { box.EndModal(IDOK); };
    box.OnEscape = [&box] { box.EndModal(IDCANCEL); };
    Label intro(box, {.bounds = {12, 12, 456, 0}, .caption = text, .wordWrap = true, .showAccelChar = false});
    // The list takes what the introduction, measured in pixels, leaves above the choice.
    ListGrid list(box, {.bounds = {12, 0, 456, 0}});
    const int top = box.Scaled(12) + intro.Height() + box.Scaled(8);
    list.SetBounds({box.Scaled(12), top, box.Scaled(456), box.Scaled(300) - top});
    list.SetColumns({{"Column of the file", list.Scaled(250)}, {"Goes to", list.Scaled(180)}});
    list.CellText = [&](int row, int column) {
        const auto r = static_cast<std::size_t>(row);
        return column == 0 ? items[r] : choices[static_cast<std::size_t>(working[r])];
    };
    list.SetRowCount(static_cast<int>(items.size()));
    Label choiceLabel(box, {.bounds = {12, 314, 0, 0}, .caption = "Goes &to:"});
    ComboBox choice(box, {.bounds = {72, 310, 200, 200}, .style = ComboStyle::DropDownList, .items = choices,
                          .dropDownCount = 20});
    choice.SetEnabled(false);
    list.OnSelect = [&](int row) {
        choice.SetEnabled(row >= 0);
        if (row >= 0)
            choice.SetItemIndex(working[static_cast<std::size_t>(row)]);
    };
    choice.OnChange = [&] {
        const int row = list.Selected();
        if (row < 0 || choice.ItemIndex() < 0)
            return;
        working[static_cast<std::size_t>(row)] = choice.ItemIndex();
        list.SetRowCount(list.RowCount()); // repaints the line
    };
    Button ok(box, {.bounds = {300, 344, 80, 25}, .caption = "OK", .isDefault = true,
                    .onClick = [&] { box.EndModal(IDOK); }});
    Button cancel(box, {.bounds = {388, 344, 80, 25}, .caption = "Cancel", .onClick = [&] { box.EndModal(IDCANCEL); }});
    if (owner)
        SetWindowLongPtrA(box.Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    if (!items.empty()) {
        list.Select(0);
        list.OnSelect(0);
    }
    if (box.ShowModal() != IDOK)
        return false;
    chosen = working;
    return true;
}

} // namespace winui
