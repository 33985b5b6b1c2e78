#include "directory/search/HistoryComboBox.h"

void HistoryComboBox::InsertItem(int index, const std::string& item) {
    SendMessageA(Handle(), CB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(item.c_str()));
}

void HistoryComboBox::DeleteItem(int index) {
    SendMessageA(Handle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> HistoryComboBox::Items() const {
    std::vector<std::string> items;
    for (int i = 0, n = Count(); i < n; ++i)
        items.push_back(Item(i));
    return items;
}

int HistoryComboBox::IndexOfIgnoringCase(const std::string& text) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string item = Item(i);
        if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.data(), static_cast<int>(item.size()),
                           text.data(), static_cast<int>(text.size())) == CSTR_EQUAL)
            return i;
    }
    return -1;
}
