/*
 * Edits the list of a combo box by position through window messages and reads it back through
 * Count and Item, keeping no copy of its own.
 */
#include "directory/search/HistoryComboBox.h"
#include "platform/Utf16.h"

void HistoryComboBox::InsertItem(int index, const std::string& item) {
    // CB_INSERTSTRING, unlike CB_ADDSTRING, does not sort the list, so the given place holds;
    // index -1 appends.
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

// Compared in UTF-16: CompareStringA reads its texts in the locale's code page, not the program's UTF-8.
int HistoryComboBox::IndexOfIgnoringCase(const std::string& text) const {
    const std::wstring wanted = platform::Utf16FromUtf8(text);
    for (int i = 0, n = Count(); i < n; ++i) {
        const std::wstring item = platform::Utf16FromUtf8(Item(i));
        // The lengths are passed explicitly. A failed comparison returns 0, not CSTR_EQUAL, and so
        // counts as no match.
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.data(), static_cast<int>(item.size()),
                           wanted.data(), static_cast<int>(wanted.size())) == CSTR_EQUAL)
            return i;
    }
    return -1;
}
