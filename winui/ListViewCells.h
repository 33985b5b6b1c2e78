#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace winui {

// What the owner-data list views (the grid, the check list) share: their columns, and the texts they hand the
// list view when it asks for a cell.
struct ListColumn {
    std::string title{};
    int width{}; // pixels
};

// Replaces the list view's columns with these.
void SetListColumns(HWND list, const std::vector<ListColumn>& columns);
// Puts a cell's text into the room the list view gave, cut before a character, never inside a surrogate pair.
void PutCellText(NMLVDISPINFOW& info, const std::string& text);

} // namespace winui
