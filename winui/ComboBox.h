#pragma once
#include "winui/Control.h"
#include <vector>

namespace winui {

enum class ComboStyle { DropDown, DropDownList };

// A combo box: an edit with a drop-down list (DropDown) or a drop-down list alone (DropDownList).
class ComboBox : public Control {
public:
    struct Args {
        Bounds bounds{}; // height: of the closed box
        Align align = Align::None;
        ComboStyle style = ComboStyle::DropDown;
        std::vector<std::string> items{};
        int dropDownCount = 8;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    ComboBox(Control& parent, const Args& args);

    void AddItem(const std::string& item);
    void Clear();
    int Count() const;
    std::string Item(int index) const;
    // Index of the item with exactly this text, or -1.
    int IndexOf(const std::string& text) const;
    // The selected item, or -1.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The text was edited or another item was chosen.
    std::function<void()> OnChange;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // Widens the dropped list, never narrower than the box, to its longest item in the box's font.
    void FitListToItems();
};

} // namespace winui
