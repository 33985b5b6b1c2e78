#include "winui/PageControl.h"
#include "platform/Utf16.h"
#include <commctrl.h>

namespace winui {

TabSheet::TabSheet(PageControl& owner, const std::string& caption) : owner_(owner), caption_(caption) {
    CreateHandle(&owner, "winui.Page", caption, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, {}, true);
}

PageControl::PageControl(Control& parent, const Args& args) {
    CreateHandle(&parent, WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                 args.bounds, false);
    ApplyCommon(args);
}

TabSheet& PageControl::AddPage(const std::string& caption) {
    pages_.push_back(std::make_unique<TabSheet>(*this, caption));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring text = platform::Utf16FromUtf8(caption);
    item.pszText = text.data();
    SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
    PlacePages();
    ShowSelected();
    return *pages_.back();
}

int PageControl::ActivePageIndex() const {
    return static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
}

TabSheet* PageControl::ActivePage() const {
    int index = ActivePageIndex();
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

void PageControl::SetActivePage(TabSheet& page) {
    // TCM_SETCURSEL sends no selection notifications, so the pages have to be switched by the call
    // that follows.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == &page)
            SendMessageA(Handle(), TCM_SETCURSEL, i, 0);
    ShowSelected();
}

void PageControl::ShowSelected() {
    TabSheet* active = ActivePage();
    // Keys must not go on reaching a control on a page that is hidden: the tabs take the focus.
    HWND focus = GetFocus();
    for (const auto& page : pages_)
        if (page.get() != active && focus && IsChild(page->Handle(), focus))
            ::SetFocus(Handle());
    // The new page is shown before the others are hidden, so the area is not left without a page
    // in between.
    if (active)
        active->Show();
    for (const auto& page : pages_)
        if (page.get() != active)
            page->Hide();
}

void PageControl::PlacePages() {
    RECT r = ClientRect();
    // Turns the client rectangle, in place, into the area the tabs leave free. Hidden pages get it
    // too, so switching needs no new layout.
    SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (const auto& page : pages_)
        page->SetBounds({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

LRESULT PageControl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) {
        // The tab control must take in its new size first, because PlacePages asks it for the area
        // left.
        LRESULT r = Default(msg, wParam, lParam);
        PlacePages();
        return r;
    }
    return Control::OnMessage(msg, wParam, lParam);
}

bool PageControl::MayLeavePage() {
    TabSheet* active = ActivePage();
    return !active || active->AcceptInput();
}

bool PageControl::OnReflected(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
    if (msg != WM_NOTIFY)
        return false;
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    // The selection is still the old tab here, so MayLeavePage questions the page being left.
    if (code == TCN_SELCHANGING) {
        result = MayLeavePage() ? FALSE : TRUE; // TRUE keeps the page
        return true;
    }
    if (code != TCN_SELCHANGE)
        return false;
    ShowSelected();
    if (OnChange)
        OnChange();
    result = 0;
    return true;
}

void PageControl::ChoosePage(int index) {
    if (index == ActivePageIndex() || !MayLeavePage())
        return;
    SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelected();
    if (OnChange)
        OnChange();
}

bool PageControl::OnMnemonic(char letter) {
    for (const auto& page : pages_)
        if (MnemonicOf(page->Caption()) == letter) {
            ChoosePage(static_cast<int>(&page - pages_.data()));
            return true;
        }
    return false;
}

bool PageControl::TurnPage(bool back) {
    if (pages_.empty())
        return false;
    const int count = PageCount();
    ChoosePage((ActivePageIndex() + (back ? count - 1 : 1)) % count);
    return true;
}

} // namespace winui
