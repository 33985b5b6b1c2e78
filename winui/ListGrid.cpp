/*
 * Drives a list view that stores no cell text: it asks for each cell by notification, and the
 * model's callbacks answer. Arrow and paging keys, typed letters and clicks are each turned into a
 * target row, which a single path selects and then reports. The selected row is cached and follows
 * the list view's change notifications, which arrive here reflected from the parent. A flag marks
 * the changes the grid makes itself, so that they are not reported a second time.
 */
#include "winui/ListGrid.h"
#include "platform/Utf16.h"
#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include <cstdlib>

namespace winui {

ListGrid::ListGrid(Control& parent, const Args& args) {
    CreateHandle(&parent, WC_LISTVIEWA, "",
                 WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, args.bounds, false);
    SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ApplyCommon(args);
}

void ListGrid::SetColumns(const std::vector<Column>& columns) {
    SetListColumns(Handle(), columns);
}

void ListGrid::OnDpiChanged(int oldDpi, int newDpi) {
    RescaleListColumns(Handle(), oldDpi, newDpi);
}

int ListGrid::ColumnCount() const {
    HWND header = reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void ListGrid::SetSortArrow(int column, SortArrow arrow) {
    HWND header = ListView_GetHeader(Handle());
    for (int i = 0; i < ColumnCount(); ++i) {
        // Reads the format first and changes only the arrow bits, so the title keeps its alignment
        // and other format flags.
        HDITEMW item{.mask = HDI_FORMAT};
        Header_GetItem(header, i, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column && arrow != SortArrow::None)
            item.fmt |= arrow == SortArrow::Up ? HDF_SORTUP : HDF_SORTDOWN;
        Header_SetItem(header, i, &item);
    }
}

ListGrid::SortArrow ListGrid::SortArrowOf(int column) const {
    HDITEMW item{.mask = HDI_FORMAT};
    // A column out of range makes the call fail, which counts as no arrow.
    if (!Header_GetItem(ListView_GetHeader(Handle()), column, &item))
        return SortArrow::None;
    return item.fmt & HDF_SORTUP ? SortArrow::Up : item.fmt & HDF_SORTDOWN ? SortArrow::Down : SortArrow::None;
}

int ListGrid::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

int ListGrid::CharsWidth(int n) const {
    WindowDc dc(Handle());
    SelectGuard font(dc.dc(), FontHandle());
    SIZE digit{};
    GetTextExtentPoint32A(dc.dc(), "0", 1, &digit);
    // Three characters of 7 pixels give 3 * 7 + 4 = 25.
    return n * digit.cx + 4;
}

void ListGrid::SetRowCount(int rows) {
    // Setting the count costs time in proportion to it in some list views; an unchanged one only repaints.
    if (rows == RowCount()) {
        InvalidateRect(Handle(), nullptr, FALSE);
        return;
    }
    // The flags keep the scroll position and hold back the control's own repaint, so the call
    // below has to ask for one.
    SendMessageA(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                 LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    AskSelected(); // a shorter list may have dropped it
    InvalidateRect(Handle(), nullptr, FALSE);
}

int ListGrid::RowCount() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int ListGrid::Selected() const {
    return selected_;
}

void ListGrid::AskSelected() {
    selected_ = static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListGrid::Select(int row) {
    // The list view sends its change notifications before SendMessageA returns, so the flag is set
    // while OnReflected handles them. They update selected_, which is why it isn't assigned here,
    // but RowSelected is not called.
    selecting_ = true;
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // As an item index, -1 addresses all rows at once.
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

void ListGrid::KeepRowClearOf(int row, HWND window) {
    // On the way in, the left field carries the code for the part of the row wanted; the call then
    // overwrites it with the rectangle.
    RECT item{LVIR_BOUNDS, 0, 0, 0}, cover{};
    if (row < 0 ||
        !SendMessageA(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) ||
        !GetWindowRect(window, &cover))
        return;
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&cover), 2);
    const RECT client = ClientRect();
    // A window wholly to the left or right of the grid hides no row.
    if (cover.right <= client.left || cover.left >= client.right)
        return;
    // The rows lie in slots of a row's height below the titles; the slot nearest the row's own that the
    // window leaves free and that the rows can scroll to.
    const int height = item.bottom - item.top, top = TopRow(), page = VisibleRows();
    // Worked back from the row itself: with row 12 at y 64, top row 10 and height 20, the first
    // slot starts at 64 - 2 * 20 = 24.
    const int slotsTop = item.top - (row - top) * height;
    // The last row that can stand at the top: 100 rows with 10 to a page give 90, and fewer rows
    // than a page give 0.
    const int lowest = std::max(0, RowCount() - page);
    int best = -1;
    for (int slot = 0; slot < page; ++slot) {
        const int slotTop = slotsTop + slot * height;
        const bool free = slotTop + height <= cover.top || slotTop >= cover.bottom;
        // Putting the row in this slot makes this the top row, so it must lie between 0 and
        // lowest. On equal distances the upper slot wins, as only a strictly nearer one replaces
        // it.
        const int newTop = row - slot;
        if (free && newTop >= 0 && newTop <= lowest &&
            (best < 0 || std::abs(slot - (row - top)) < std::abs(best - (row - top))))
            best = slot;
    }
    // A report view scrolls vertically in pixels. Moving row 12 from slot 2 to slot 5 with top row
    // 10 and height 20 gives (12 - 5 - 10) * 20 = -60, which brings row 7 to the top.
    if (best >= 0 && best != row - top)
        SendMessageA(Handle(), LVM_SCROLL, 0, (row - best - top) * height);
}

int ListGrid::TopRow() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETTOPINDEX, 0, 0));
}

int ListGrid::VisibleRows() const {
    return static_cast<int>(SendMessageA(Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

void ListGrid::FillCell(NMLVDISPINFOW& info) {
    // The list view may ask for other things than text; without a buffer to write to there is
    // nothing to fill.
    if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0)
        return;
    PutCellText(info, CellTextOf(info.item.iItem, info.item.iSubItem));
}

std::string ListGrid::CellTextOf(int row, int column) {
    return CellText ? CellText(row, column) : std::string();
}

void ListGrid::RowSelected(int row) {
    if (OnSelect)
        OnSelect(row);
}

int ListGrid::FindText(const std::string& text, int from) {
    const int rows = RowCount();
    auto lower = [](const std::string& t) {
        // Lowered in UTF-16, so that letters beyond ASCII lose their case too.
        std::wstring wide = platform::Utf16FromUtf8(t);
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        return platform::Utf8FromUtf16(wide);
    };
    const std::string key = lower(text);
    // Looks at each row once, going round: with 5 rows and from 3 the order is 3, 4, 0, 1, 2. An
    // empty list skips the loop, so the remainder never divides by zero. A cell shorter than the
    // key can't match.
    for (int i = 0; i < rows; ++i) {
        const int row = (std::max(from, 0) + i) % rows;
        if (lower(CellTextOf(row, 0)).compare(0, key.size(), key) == 0)
            return row;
    }
    return -1;
}

int ListGrid::KeyTarget(WPARAM key) const {
    if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT && key != VK_HOME && key != VK_END)
        return kNoMove;
    const int rows = RowCount();
    if (rows == 0)
        return -1;
    const int current = Selected();
    // With nothing selected, any of these keys enters the list at its first row, except End, which
    // goes to the last.
    if (current < 0)
        return key == VK_END ? rows - 1 : 0;
    // Page Up/Down go to the top / bottom row in view, and a page further from there, as list views do.
    const int page = std::max(VisibleRows(), 1);
    // With rows 20 to 29 in view and 25 selected, Page Down goes to 29; from 29 it goes to 29 + 9
    // = 38. The clamp at the end stops every move at the first or last row.
    const int top = TopRow(), bottom = top + page - 1;
    int target = current;
    switch (key) {
    case VK_UP: target = current - 1; break;
    case VK_DOWN: target = current + 1; break;
    case VK_PRIOR: target = current == top ? current - (page - 1) : top; break;
    case VK_NEXT: target = current == bottom ? current + (page - 1) : bottom; break;
    case VK_HOME: target = 0; break;
    default: target = rows - 1; break;
    }
    return std::clamp(target, 0, rows - 1);
}

void ListGrid::Typed(const std::string& letter, DWORD time) {
    // Unsigned subtraction gives the right interval even when the message clock wraps round to 0.
    if (time - typedAt_ >= typingPause_) {
        typed_.clear();
        repeated_ = true;
    }
    typedAt_ = time;
    // The same letter again and again steps through the rows that begin with it.
    repeated_ = repeated_ && (typed_.empty() || typed_.compare(0, letter.size(), letter) == 0);
    typed_ += letter;
    const int current = Selected();
    // A repeated letter searches from the row after the selection, so it steps on. A longer
    // beginning searches from the selected row itself: "b" then "a" stays put if that row already
    // begins with "ba". With no selection, both start at row 0.
    const int row = repeated_ ? FindText(letter, current + 1) : FindText(typed_, std::max(current, 0));
    if (row >= 0)
        SelectByUser(row);
}

void ListGrid::SelectByUser(int row) {
    // Choosing the selected row again reports nothing.
    if (row == Selected())
        return;
    // Select silences the notification's report, so the row is reported once, by the call after
    // it, when Selected() already gives the new row.
    Select(row);
    RowSelected(row);
}

LRESULT ListGrid::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN: {
        // The owner sees the key first; one it takes neither moves the selection nor reaches the
        // list view.
        if (OnKey && OnKey(wParam))
            return 0;
        const int row = KeyTarget(wParam);
        if (row == kNoMove)
            break;
        // -1 means an empty list: the key is still used up, but there is nothing to select.
        if (row >= 0)
            SelectByUser(row);
        return 0;
    }
    case WM_CHAR:
        // Control characters such as Backspace and Escape go on to the list view. Printable ones
        // stop here, which keeps its own type-ahead search from running as well.
        if (wParam >= 0x20 && wParam != 0x7F) {
            const wchar_t unit = static_cast<wchar_t>(wParam);
            Typed(platform::Utf8FromUtf16(std::wstring_view(&unit, 1)), static_cast<DWORD>(GetMessageTime()));
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        // Selected here first, so that the list view finds the row selected already; it still takes the
        // focus and reports the click.
        LVHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SendMessageA(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEM))
            SelectByUser(hit.iItem);
        break;
    }
    default:
        break;
    }
    return Control::OnMessage(msg, wParam, lParam);
}

bool ListGrid::OnReflected(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    if (msg != WM_NOTIFY)
        return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return true;
    case LVN_ODFINDITEMW: {
        const auto& find = *reinterpret_cast<NMLVFINDITEMW*>(lParam);
        const bool text = (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.lvfi.psz;
        result = text ? FindText(platform::Utf8FromUtf16(find.lvfi.psz), find.iStart) : -1;
        return true;
    }
    // Cells are asked for one by one, so there is nothing to load ahead.
    case LVN_ODCACHEHINT:
        return true;
    case NM_CUSTOMDRAW: {
        // The current row stays marked in the highlight colours while the grid has no focus.
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        // The list view announces single rows only if the answer to this first stage asks for it.
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            result = CDRF_NOTIFYITEMDRAW;
        } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && !Focused() &&
                   static_cast<int>(draw->nmcd.dwItemSpec) == Selected()) {
            // With the selected state left on, the list view would use its own colours for an
            // unfocused selection instead of the two set below.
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
        if (!(change->uChanged & LVIF_STATE))
            return true;
        const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
        const bool nowUnselected = !(change->uNewState & LVIS_SELECTED) && (change->uOldState & LVIS_SELECTED);
        // A negative index stands for all rows, so the change names no single row to cache.
        if (change->iItem < 0)
            AskSelected(); // every row at once
        else if (nowSelected)
            selected_ = change->iItem;
        else if (nowUnselected && change->iItem == selected_)
            selected_ = -1;
        // Comes after the cache is updated, so a handler that calls Selected() gets the new row.
        // This reports selections the list view makes by itself.
        if (nowSelected && !selecting_ && change->iItem >= 0)
            RowSelected(change->iItem);
        return true;
    }
    case LVN_ODSTATECHANGED:
        // This notice covers a range of rows, so the list view is asked which one is selected now.
        AskSelected();
        return true;
    case NM_CLICK: {
        auto* click = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        // Hit-tested again to get both row and column; a click that hits no row gives -1 and is
        // not reported.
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
