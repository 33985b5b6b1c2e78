#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>

// The text a list view shows in one cell, asked of the control as a screen reader would.
inline std::string ListViewText(HWND list, int row, int column) {
    char buffer[300] = "";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}
