#include "winui/ListGrid.h"
#include "platform/Utf8.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>

namespace winui {

ListGrid::ListGrid(Control& parent, const Args& args) {
    CreateHandle(&parent, WC_LISTVIEWA, "",
                 WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, args.bounds, false);
    SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ApplyCommon(args);
}

void ListGrid::SetColumns(const std::vector<Column>& columns) {
    while (SendMessageA(Handle(), LVM_DELETECOLUMN, 0, 0)) {
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        std::string title = columns[i].title;
        column.pszText = title.data();
        column.cx = columns[i].width;
        column.iSubItem = static_cast<int>(i);
        SendMessageA(Handle(), LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

int ListGrid::ColumnCount() const {
    HWND header = reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListGrid::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

int ListGrid::CharsWidth(int n) const {
    WindowDc dc(Handle());
    SelectGuard font(dc.dc(), FontHandle());
    SIZE digit{};
    GetTextExtentPoint32A(dc.dc(), "0", 1, &digit);
    return n * digit.cx + 4;
}

void ListGrid::SetRowCount(int rows) {
    // Setting the count costs time in proportion to it in some list views; an unchanged one only repaints.
    if (rows == RowCount()) {
        InvalidateRect(Handle(), nullptr, FALSE);
        return;
    }
    SendMessageA(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                 LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    InvalidateRect(Handle(), nullptr, FALSE);
}

int ListGrid::RowCount() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int ListGrid::Selected() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListGrid::Select(int row) {
    selecting_ = true;
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (row < 0) {
        SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    } else {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        // Letting the list view drop the old selection itself costs time in proportion to the rows.
        int old = Selected();
        if (old >= 0 && old != row)
            SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(old),
                         reinterpret_cast<LPARAM>(&clear));
        SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
        SendMessageA(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }
    selecting_ = false;
}

int ListGrid::TopRow() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETTOPINDEX, 0, 0));
}

int ListGrid::VisibleRows() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

void ListGrid::FillCell(NMLVDISPINFOA& info) {
    if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0)
        return;
    const std::string text = CellTextOf(info.item.iItem, info.item.iSubItem);
    // The room is in bytes; a text longer than that is cut before a character, never inside one.
    const std::string_view shown =
        platform::Utf8Prefix(text, text.size(), static_cast<size_t>(info.item.cchTextMax) - 1);
    std::memcpy(info.item.pszText, shown.data(), shown.size());
    info.item.pszText[shown.size()] = '\0';
}

std::string ListGrid::CellTextOf(int row, int column) {
    return CellText ? CellText(row, column) : std::string();
}

void ListGrid::RowSelected(int row) {
    if (OnSelect)
        OnSelect(row);
}

int ListGrid::FindRow(const NMLVFINDITEMA& find) {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz)
        return -1;
    const std::string wanted = find.lvfi.psz;
    int rows = RowCount();
    auto lower = [](std::string s) {
        CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
        return s;
    };
    std::string key = lower(wanted);
    for (int i = 0; i < rows; ++i) {
        int row = (find.iStart + i) % rows;
        if (lower(CellTextOf(row, 0)).compare(0, key.size(), key) == 0)
            return row;
    }
    return -1;
}

bool ListGrid::OnReflected(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    if (msg != WM_NOTIFY)
        return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOA:
        FillCell(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
        return true;
    case LVN_ODFINDITEMA:
        result = FindRow(*reinterpret_cast<NMLVFINDITEMA*>(lParam));
        return true;
    case LVN_ODCACHEHINT:
        return true;
    case NM_CUSTOMDRAW: {
        // The current row stays marked in the highlight colours while the grid has no focus.
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            result = CDRF_NOTIFYITEMDRAW;
        } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && !Focused() &&
                   static_cast<int>(draw->nmcd.dwItemSpec) == Selected()) {
            draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
            draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
            result = CDRF_NEWFONT;
        } else {
            result = CDRF_DODEFAULT;
        }
        return true;
    }
    case LVN_COLUMNCLICK:
        if (OnTitleClick)
            OnTitleClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        return true;
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
        if (nowSelected && !selecting_ && change->iItem >= 0)
            RowSelected(change->iItem);
        return true;
    }
    case NM_CLICK: {
        auto* click = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        SendMessageA(Handle(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && OnCellClick)
            OnCellClick(hit.iItem, hit.iSubItem);
        return true;
    }
    default:
        return false;
    }
}

} // namespace winui
