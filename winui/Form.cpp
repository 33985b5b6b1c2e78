#include "winui/Form.h"
#include "winui/Application.h"
#include "winui/Menu.h"
#include "winui/Tooltip.h"
#include <utility>

namespace winui {
namespace {

DWORD styleOf(FormBorder border) {
    switch (border) {
    case FormBorder::Single:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case FormBorder::Dialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case FormBorder::ToolWindow:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    default:
        return WS_OVERLAPPEDWINDOW;
    }
}

DWORD exStyleOf(const Form::Args& args) {
    DWORD ex = WS_EX_CONTROLPARENT;
    if (args.border == FormBorder::Dialog)
        ex |= WS_EX_DLGMODALFRAME;
    if (args.border == FormBorder::ToolWindow)
        ex |= WS_EX_TOOLWINDOW;
    if (args.stayOnTop)
        ex |= WS_EX_TOPMOST;
    return ex;
}

// The form's bounds in pixels at a resolution: the design scaled, the frame of that resolution around a
// client size.
Bounds placed(const Form::Args& args, DWORD style, DWORD exStyle, int dpi) {
    Bounds b{ScaledTo(args.bounds.left, dpi), ScaledTo(args.bounds.top, dpi),
             ScaledTo(args.bounds.width, dpi), ScaledTo(args.bounds.height, dpi)};
    if (args.clientSize) {
        RECT r{0, 0, b.width, b.height};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        b.width = r.right - r.left;
        b.height = r.bottom - r.top;
    }
    if (args.position == FormPosition::ScreenCenter) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        b.left = work.left + (work.right - work.left - b.width) / 2;
        b.top = work.top + (work.bottom - work.top - b.height) / 2;
    }
    return b;
}

} // namespace

Form::Form(const Args& args) : focusFirstControl_(args.focusFirstControl) {
    DWORD style = styleOf(args.border) | WS_CLIPCHILDREN;
    DWORD ex = exStyleOf(args);
    if (args.color)
        brush_ = UniqueBrush(CreateSolidBrush(*args.color));
    CreateHandle(nullptr, "winui.Form", args.caption, style, ex, placed(args, style, ex, dpi_), true);
    dpi_ = DpiOf(Handle());
    minClient_ = {ScaledTo(args.minClientSize.cx, dpi_), ScaledTo(args.minClientSize.cy, dpi_)};
    SetFont(args.font);
}

Form::~Form() {
    OnClick = nullptr;
    OnEnterKey = nullptr;
    OnEscapeKey = nullptr;
    OnClose = nullptr;
    OnShow = nullptr;
    OnActivate = nullptr;
    OnResize = nullptr;
    // Leaves the application no pointer to a form that is gone.
    if (app().MainForm() == this)
        app().SetMainForm(nullptr);
}

// The tooltip is made at the first call; until then RelayToHints and HideHint do nothing.
Tooltip& Form::Hints() {
    if (!tooltip_)
        tooltip_ = std::make_unique<Tooltip>(Handle());
    return *tooltip_;
}

void Form::RelayToHints(const MSG& msg) {
    if (tooltip_)
        tooltip_->Relay(msg);
}

void Form::HideHint() {
    if (tooltip_)
        tooltip_->Pop();
}

// Sent, not posted: OnClose has run by the time this returns.
void Form::Close() {
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

// Just stores the result. ShowModal sees it once the current message is done, then hides the form
// and enables the main form again. As the result is optional, 0 counts as one too.
void Form::EndModal(int result) {
    modalResult_ = result;
}

LRESULT Form::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (OnClick && clicks_.OnMessage(Handle(), msg, lParam, OnClick))
        return 0;
    switch (msg) {
    case WM_COMMAND:
        // The dialog keys: Enter and Escape come as the commands IDOK and IDCANCEL of no control.
        if (lParam == 0 && LOWORD(wParam) == IDOK && OnEnterKey) {
            OnEnterKey();
            return 0;
        }
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL && OnEscapeKey) {
            OnEscapeKey();
            return 0;
        }
        break;
    case WM_CLOSE: {
        CloseAction action = modal_ || app().MainForm() != this ? CloseAction::Hide : CloseAction::Free;
        if (OnClose)
            OnClose(action);
        if (action == CloseAction::None)
            return 0;
        if (modal_)
            EndModal(IDCANCEL);
        if (action == CloseAction::Hide)
            Hide();
        else
            DestroyWindow(Handle());
        return 0;
    }
    case WM_DESTROY:
        ::SetMenu(Handle(), nullptr); // the form, not the window, destroys the menu bar
        if (app().MainForm() == this)
            PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HideHint();
            HWND focus = GetFocus();
            lastFocus_ = focus && IsChild(Handle(), focus) ? focus : lastFocus_;
        } else {
            Control::OnMessage(msg, wParam, lParam);
            HWND target = lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) ? lastFocus_
                          : focusFirstControl_ ? GetNextDlgTabItem(Handle(), nullptr, FALSE)
                                               : Handle();
            if (target && !IsChild(Handle(), GetFocus()))
                ::SetFocus(target);
            if (OnActivate)
                OnActivate();
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (!wParam)
            HideHint();
        else {
            if (!focusFirstControl_)
                lastFocus_ = nullptr;
            if (OnShow)
                OnShow();
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            HideOwnedWindows();
        else
            ShowOwnedWindows();
        if (OnResize) {
            LRESULT r = Control::OnMessage(msg, wParam, lParam);
            OnResize();
            return r;
        }
        break;
    case WM_GETMINMAXINFO:
        if (minClient_.cx > 0 || minClient_.cy > 0) {
            RECT outer{0, 0, minClient_.cx, minClient_.cy};
            AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)),
                               ::GetMenu(Handle()) != nullptr,
                               static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // The form moved to a screen of another resolution: its controls follow, in the place Windows
        // suggests.
        const int old = std::exchange(dpi_, LOWORD(wParam));
        minClient_ = {MulDiv(minClient_.cx, dpi_, old), MulDiv(minClient_.cy, dpi_, old)};
        Rescale(old, dpi_);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return Control::OnMessage(msg, wParam, lParam);
}

namespace {
// data points to the pair of owner and result list; TRUE keeps the enumeration going.
BOOL CALLBACK collectShownOwned(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(data);
    if (GetWindow(window, GW_OWNER) == found->first && IsWindowVisible(window))
        found->second->push_back(window);
    return TRUE;
}
} // namespace

void Form::HideOwnedWindows() {
    // Collected first, hidden afterwards, so no window changes during the enumeration. Windows
    // hidden before are not collected and so do not appear on restore.
    std::vector<HWND> shown;
    std::pair<HWND, std::vector<HWND>*> search{Handle(), &shown};
    EnumThreadWindows(GetCurrentThreadId(), collectShownOwned, reinterpret_cast<LPARAM>(&search));
    for (HWND window : shown) {
        // Hints are owned windows too; they show again only under the pointer.
        if (tooltip_ && window == tooltip_->Handle())
            continue;
        ShowWindow(window, SW_HIDE);
        hiddenWhileMinimized_.push_back(window);
    }
}

// Runs at every size but minimised, mostly with an empty list. A window may have been destroyed
// meanwhile, hence IsWindow; the others return without taking the activation from the form.
void Form::ShowOwnedWindows() {
    for (HWND window : hiddenWhileMinimized_)
        if (IsWindow(window))
            ShowWindow(window, SW_SHOWNOACTIVATE);
    hiddenWhileMinimized_.clear();
}

HBRUSH Form::BackgroundBrush() {
    // The system's brush is shared and must not be deleted, so it is not put into brush_.
    return brush_.Valid() ? brush_.Get() : GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace winui
