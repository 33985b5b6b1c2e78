#pragma once
#include "winui/ComboBox.h"

// A combo box whose list is kept in the program's own order: items go in at a place and come out again.
class HistoryComboBox : public winui::ComboBox {
public:
    using winui::ComboBox::ComboBox;

    // The text being edited stays as it is.
    void InsertItem(int index, const std::string& item);
    void DeleteItem(int index);
    std::vector<std::string> Items() const;
    // The first item equal to text without regard to letter case, by the rules of the user's locale; -1 if
    // none.
    int IndexOfIgnoringCase(const std::string& text) const;
};
