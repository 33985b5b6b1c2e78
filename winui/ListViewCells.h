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
    int width{}; // pixels: a design's width scaled by the list's Scaled()
};

// Replaces the list view's columns with these.
void SetListColumns(HWND list, const std::vector<ListColumn>& columns);
// Every column's width from one resolution to another.
void RescaleListColumns(HWND list, int oldDpi, int newDpi);
// Puts a cell's text into the room the list view gave, cut before a character, never inside a surrogate pair.
void PutCellText(NMLVDISPINFOW& info, const std::string& text);

} // namespace winui
