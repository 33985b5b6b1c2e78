/*
 * Turns edits into searches by way of a timer: a change reported by the edit control starts the
 * pause, its tick runs SearchNow, and a search that returns false starts the pause again. Escape
 * goes to SearchNow directly. Painting is left to the edit control, with the cue drawn on top
 * afterwards.
 */
#include "winui/SearchBox.h"
#include "winui/TextOut.h"
#include "winui/Handle.h"

namespace winui {
namespace {

bool IsEscapeDown(const MSG* msg) {
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

} // namespace

SearchBox::SearchBox(Control& parent, const Args& args)
    : Edit(parent, {.bounds = args.bounds, .hint = args.hint}), cue_(args.cue), pauseMs_(args.pauseMs) {
    pause_.OnTick = [this] { SearchNow(); };
}

void SearchBox::SearchNow() {
    // The timer repeats, so without this a finished search would be run again at every tick.
    pause_.Stop();
    if (OnSearch && !OnSearch(Text()))
        pause_.Start(pauseMs_);
}

void SearchBox::PaintCue() {
    if (cue_.empty() || GetWindowTextLengthW(Handle()) > 0 || GetFocus() == Handle())
        return;
    WindowDc dc(Handle());
    SelectGuard font(dc.dc(), FontHandle());
    SetTextColor(dc.dc(), GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc.dc(), TRANSPARENT);
    RECT area{};
    // The control's own text rectangle puts the cue where typed text would stand.
    SendMessageA(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    DrawUtf8(dc.dc(), cue_, area, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT SearchBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Escape is the box's own, not the window's Cancel.
        if (IsEscapeDown(reinterpret_cast<const MSG*>(lParam)))
            return Edit::OnMessage(msg, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SetText("");
            // Comes after SetText, so a pause started by emptying the box is stopped and the
            // search is made only once.
            SearchNow();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_ESCAPE)
            return 0; // the edit control would beep
        break;
    case WM_PAINT: {
        const LRESULT result = Edit::OnMessage(msg, wParam, lParam);
        PaintCue();
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The cue depends on the focus, so gaining or losing it needs a repaint.
        Invalidate();
        break;
    default:
        break;
    }
    return Edit::OnMessage(msg, wParam, lParam);
}

bool SearchBox::OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        pause_.Start(pauseMs_);
    return Edit::OnReflected(msg, wParam, lParam, result);
}

} // namespace winui
