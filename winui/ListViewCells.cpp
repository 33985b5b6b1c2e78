#include "winui/ListViewCells.h"
#include "platform/Utf16.h"
#include <algorithm>
#include <cwchar>

namespace winui {

void SetListColumns(HWND list, const std::vector<ListColumn>& columns) {
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring title = platform::Utf16FromUtf8(columns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = columns[i].width;
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

void RescaleListColumns(HWND list, int oldDpi, int newDpi) {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        const auto width =
            static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                     MAKELPARAM(MulDiv(width, newDpi, oldDpi), 0));
    }
}

void PutCellText(NMLVDISPINFOW& info, const std::string& text) {
    const std::wstring wide = platform::Utf16FromUtf8(text);
    // The room is in UTF-16 units.
    std::size_t shown = std::min(wide.size(), static_cast<std::size_t>(info.item.cchTextMax) - 1);
    if (shown > 0 && shown < wide.size() && IS_HIGH_SURROGATE(wide[shown - 1]))
        --shown;
    std::wmemcpy(info.item.pszText, wide.data(), shown);
    info.item.pszText[shown] = L'\0';
}

} // namespace winui
