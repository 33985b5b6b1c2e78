#include "winui/CheckList.h"
#include <algorithm>

namespace winui {

CheckList::CheckList(Control& parent, const Args& args) : checkBoxes_(args.checkBoxes) {
    CreateHandle(&parent, "SysListView32", "",
                 WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, args.bounds, false);
    DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    if (checkBoxes_)
        extended |= LVS_EX_CHECKBOXES;
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
    // The list asks its parent for texts in the parent's format unless told to ask in UTF-16.
    SendMessageW(Handle(), CCM_SETUNICODEFORMAT, TRUE, 0);
    // An owner-data list keeps no states: it asks for each row's box.
    if (checkBoxes_)
        SendMessageW(Handle(), LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    ApplyCommon(args);
}

void CheckList::SetColumns(const std::vector<Column>& columns) {
    SetListColumns(Handle(), columns);
}

void CheckList::OnDpiChanged(int oldDpi, int newDpi) {
    RescaleListColumns(Handle(), oldDpi, newDpi);
}

void CheckList::SetRowCount(int rows) {
    SendMessageW(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOSCROLL);
    InvalidateRect(Handle(), nullptr, FALSE);
}

int CheckList::RowCount() const {
    return static_cast<int>(SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int CheckList::Selected() const {
    return static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CheckList::Select(int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void CheckList::RedrawRow(int row) {
    SendMessageW(Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

RECT CheckList::CheckBoxRect(int row) const {
    RECT box{};
    box.left = LVIR_ICON;
    SendMessageW(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
    RECT whole{};
    whole.left = LVIR_BOUNDS;
    SendMessageW(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&whole));
    // The state image lies before the label, between the row's left edge and the icon's right edge.
    return {whole.left, whole.top, std::max(box.right, whole.left + 16), whole.bottom};
}

void CheckList::FillCell(NMLVDISPINFOW& info) {
    if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0)
        PutCellText(info, CellText ? CellText(info.item.iItem, info.item.iSubItem) : "");
    if (checkBoxes_ && (info.item.mask & LVIF_STATE) && info.item.iSubItem == 0) {
        const bool checked = Checked && Checked(info.item.iItem);
        info.item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
        info.item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

void CheckList::Toggle(int row) {
    if (row < 0 || row >= RowCount() || !OnToggle)
        return;
    OnToggle(row);
    RedrawRow(row);
}

bool CheckList::OnReflected(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    if (msg != WM_NOTIFY)
        return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return true;
    case LVN_ODCACHEHINT:
        return true;
    case LVN_ODFINDITEMW:
    case LVN_ODFINDITEMA:
        result = -1; // typing finds no row: Space ticks
        return true;
    case LVN_ITEMCHANGED: {
        const auto& change = *reinterpret_cast<NMLISTVIEW*>(lParam);
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) &&
            OnSelect)
            OnSelect(Selected());
        return true;
    }
    case LVN_KEYDOWN:
        if (checkBoxes_ && reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == VK_SPACE)
            Toggle(Selected());
        return true;
    case NM_CLICK: {
        if (!checkBoxes_)
            return false;
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<NMITEMACTIVATE*>(lParam)->ptAction;
        SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEMSTATEICON))
            Toggle(hit.iItem);
        return true;
    }
    default:
        return false;
    }
}

} // namespace winui
