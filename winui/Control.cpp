#include "winui/Control.h"
#include "winui/Application.h"
#include "winui/Form.h"
#include "winui/Menu.h"
#include "winui/Tooltip.h"
#include "platform/Utf16.h"
#include <commctrl.h>
#include <algorithm>
#include <cctype>
#include <utility>
#include <windowsx.h>

namespace winui {
namespace {

// The window property that holds the Control pointer: Attach sets it, Detach removes it, and
// FromHandle gets null from a window without it.
const char* const kBinding = "winui.Control";
const UINT_PTR kSubclassId = 1;
UINT nextChildId = kFirstChildId;

// Ids go round within their range: siblings made so long apart that the count wrapped are rare.
UINT allocateChildId() {
    const UINT id = nextChildId;
    nextChildId = nextChildId >= kLastChildId ? kFirstChildId : nextChildId + 1;
    return id;
}

// Our classes are UTF-16 windows: their texts and titles reach the system without a code page between.
void registerOwnClass(const std::wstring& name, WNDPROC proc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Our controls centre or stretch what they draw, so a new size repaints all of it, not only the
    // strip it gained.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = app().Icon();
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
}

} // namespace

// The child objects live on, so their link to this one is cut first; otherwise their own
// destructors would reach into a dead parent. Destroying the window takes the child windows with
// it, and their WM_NCDESTROY unbinds those objects, so they do not destroy a window twice.
Control::~Control() {
    for (Control* child : children_)
        child->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->children_, this);
    OnEnter = nullptr;
    OnExit = nullptr;
    if (hwnd_) {
        // Unbind first: the window's last messages must not reach a half-destroyed object.
        HWND hwnd = hwnd_;
        Detach();
        DestroyWindow(hwnd);
    }
}

Control* Control::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropA(hwnd, kBinding)) : nullptr;
}

// The root of the tree decides: when the topmost control is no form, the result is null, which
// callers here check.
Form* Control::OwnerForm() {
    Control* c = this;
    while (c->parent_)
        c = c->parent_;
    return c->AsForm();
}

void Control::CreateHandle(Control* parent, const char* className, const std::string& text, DWORD style,
                           DWORD exStyle, const Bounds& bounds, bool ownClass) {
    parent_ = parent;
    ownClass_ = ownClass;
    const std::wstring wideClass = platform::Utf16FromUtf8(className);
    if (ownClass)
        registerOwnClass(wideClass, WindowProc);
    HWND parentHwnd = nullptr;
    HMENU id = nullptr;
    if (parent) {
        style |= WS_CHILD;
        parentHwnd = parent->Handle();
        id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(allocateChildId()));
        parent->children_.push_back(this);
    }
    // A form has placed itself in pixels; a child scales its design to the form's resolution.
    const int dpi = parent ? parent->Dpi() : kDesignDpi;
    HWND hwnd = CreateWindowExW(
        exStyle, wideClass.c_str(), platform::Utf16FromUtf8(text).c_str(), style | WS_CLIPSIBLINGS,
        ScaledTo(bounds.left, dpi), ScaledTo(bounds.top, dpi), ScaledTo(bounds.width, dpi),
        ScaledTo(bounds.height, dpi), parentHwnd, id, GetModuleHandleW(nullptr), ownClass ? this : nullptr);
    if (!hwnd) {
        if (parent)
            std::erase(parent->children_, this);
        throw platform::Exception(std::string("Cannot create a window of class ") + className + ".");
    }
    if (!ownClass) {
        Attach(hwnd);
        SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    if (parent)
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(parent->FontHandle()), FALSE);
}

void Control::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropA(hwnd, kBinding, this);
}

// A second call does nothing. The handle is cleared last because the calls above it still need it.
void Control::Detach() {
    if (!hwnd_)
        return;
    RemovePropA(hwnd_, kBinding);
    if (!ownClass_)
        RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
    hwnd_ = nullptr;
}

LRESULT CALLBACK Control::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Control* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self)
            self->Attach(hwnd);
    } else {
        self = FromHandle(hwnd);
    }
    return self ? self->Dispatch(msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
    auto* self = reinterpret_cast<Control*>(data);
    if (!self || self->hwnd_ != hwnd)
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    return self->Dispatch(msg, wParam, lParam);
}

// An exception must not travel through the Windows code that called the window procedure, so it
// ends here.
LRESULT Control::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    HWND hwnd = hwnd_;
    LRESULT result = 0;
    try {
        result = OnMessage(msg, wParam, lParam);
    } catch (...) {
        // The handler did not finish; the message counts as handled (a refused WM_CLOSE keeps the window).
        app().ShowException();
        result = 0;
    }
    // This is a window's last message. Unbinding here, when Windows destroys the window along with
    // its parent, keeps the destructor from calling DestroyWindow on a dead handle.
    if (msg == WM_NCDESTROY && hwnd_ == hwnd)
        Detach();
    return result;
}

LRESULT Control::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd_)
        return 0;
    return ownClass_ ? DefWindowProcW(hwnd_, msg, wParam, lParam)
                     : DefSubclassProc(hwnd_, msg, wParam, lParam);
}

// False means that the sender is no other Control or did not want the message, and the caller goes
// on with its own handling.
bool Control::ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Control* target = FromHandle(child);
    return target && target != this && target->OnReflected(msg, wParam, lParam, result);
}

LRESULT Control::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (msg) {
    case WM_COMMAND:
        if (lParam) {
            if (ReflectToChild(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result))
                return result;
        } else if (DispatchMenuCommand(LOWORD(wParam))) {
            return 0;
        }
        break;
    case WM_NOTIFY:
        if (ReflectToChild(reinterpret_cast<NMHDR*>(lParam)->hwndFrom, msg, wParam, lParam, result))
            return result;
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU && ReflectToChild(item->hwndItem, msg, wParam, lParam, result))
            return result;
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result))
            return result;
        if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(BackgroundBrush());
        }
        break;
    case WM_ERASEBKGND:
        if (ownClass_) {
            RECT area = ClientRect();
            PaintBackground(reinterpret_cast<HDC>(wParam), area);
            return 1;
        }
        break;
    case WM_SIZE:
        LayoutChildren();
        break;
    case WM_GETFONT:
        // Our own controls answer as the system's do, with the font they draw in.
        if (ownClass_)
            return reinterpret_cast<LRESULT>(FontHandle());
        break;
    case WM_SETFOCUS: {
        LRESULT r = Default(msg, wParam, lParam);
        DoEnter();
        return r;
    }
    case WM_KILLFOCUS: {
        LRESULT r = Default(msg, wParam, lParam);
        DoExit();
        return r;
    }
    case WM_CONTEXTMENU:
        if (popup_) {
            ShowPopupAt(lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return Default(msg, wParam, lParam);
}

void Control::ShowPopupAt(LPARAM lParam) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) { // from the keyboard: at the control's top left corner
        at = {0, 0};
        ClientToScreen(hwnd_, &at);
    }
    Form* form = OwnerForm();
    popup_->Popup(at.x, at.y, form ? form->Handle() : hwnd_);
}

bool Control::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

// The parent paints in its own coordinates, so the origin is shifted to match. For a control at
// (10, 20) with a client area of 50 by 30, the origin becomes (-10, -20) and the area {10, 20, 60,
// 50}; the parent's point (10, 20) then lands on the control's (0, 0). The old origin is put back
// because the caller goes on drawing in this DC.
void Control::PaintParentBackground(HDC dc) {
    RECT own = ClientRect();
    if (!parent_) {
        FillRect(dc, &own, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    int x = Left(), y = Top();
    POINT previous{};
    SetViewportOrgEx(dc, -x, -y, &previous);
    RECT area{x, y, x + own.right, y + own.bottom};
    parent_->PaintBackground(dc, area);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void Control::PaintBackground(HDC dc, const RECT& area) {
    FillRect(dc, &area, BackgroundBrush());
}

HBRUSH Control::BackgroundBrush() {
    return parent_ ? parent_->BackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

void Control::DoEnter() {
    if (OnEnter)
        OnEnter();
}

void Control::DoExit() {
    if (OnExit)
        OnExit();
}

// Each docked child takes its strip from `rest`, and later passes share what remains. In a client
// area of 400 by 300, a top bar 30 high gets the full width, a left panel 100 wide gets {0, 30,
// 100, 270}, and the Client child gets {100, 30, 300, 270}. Hidden children take no room, and
// those with Align::None stay where they are. Resizing a child sends it WM_SIZE, which lays out
// its own children in turn.
void Control::LayoutChildren() {
    if (!hwnd_ || children_.empty())
        return;
    RECT rest = ClientRect();
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (Control* child : children_) {
            if (child->align_ != pass || !child->Visible())
                continue;
            int w = child->Width(), h = child->Height();
            switch (pass) {
            case Align::Top:
                child->SetBounds({rest.left, rest.top, rest.right - rest.left, h});
                rest.top += h;
                break;
            case Align::Bottom:
                child->SetBounds({rest.left, rest.bottom - h, rest.right - rest.left, h});
                rest.bottom -= h;
                break;
            case Align::Left:
                child->SetBounds({rest.left, rest.top, w, rest.bottom - rest.top});
                rest.left += w;
                break;
            case Align::Right:
                child->SetBounds({rest.right - w, rest.top, w, rest.bottom - rest.top});
                rest.right -= w;
                break;
            default:
                // The strips can add up to more than the parent's size, which would make this
                // negative. Client does not shrink `rest`, so several such children get the same
                // rectangle.
                child->SetBounds({rest.left, rest.top, std::max(0L, rest.right - rest.left),
                                  std::max(0L, rest.bottom - rest.top)});
                break;
            }
        }
    }
}

namespace {
RECT boundsInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // GetParent returns the owner for a top-level window, so the style is checked too; a form's
    // position stays in screen coordinates. The RECT is mapped as its two corner points.
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
} // namespace

int Control::Left() const {
    return boundsInParent(hwnd_).left;
}
int Control::Top() const {
    return boundsInParent(hwnd_).top;
}
int Control::Width() const {
    RECT r = boundsInParent(hwnd_);
    return r.right - r.left;
}
int Control::Height() const {
    RECT r = boundsInParent(hwnd_);
    return r.bottom - r.top;
}

void Control::SetBounds(const Bounds& b) {
    MoveWindow(hwnd_, b.left, b.top, b.width, b.height, TRUE);
}
void Control::SetPosition(int left, int top) {
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void Control::SetSize(int width, int height) {
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Control::ClientRect() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

// The siblings are laid out again as well: a control changed to Align::None keeps its place while
// the others take over its strip.
void Control::SetAlign(Align align) {
    align_ = align;
    if (parent_)
        parent_->LayoutChildren();
}

// Reads the control's own style bit. IsWindowVisible would also ask the parents, and
// LayoutChildren would then skip all children of a form not yet shown.
bool Control::Visible() const {
    return (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (visible == Visible())
        return;
    ShowWindow(hwnd_, visible ? std::exchange(showCommand_, SW_SHOW) : SW_HIDE);
    if (parent_ && align_ != Align::None)
        parent_->LayoutChildren();
}

bool Control::Enabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}

void Control::SetEnabled(bool enabled) {
    // The navigator sets all its buttons on every move: only a change repaints.
    if (Enabled() == enabled)
        return;
    // A disabled window loses the focus, which would leave the keyboard nowhere: it goes on to the next
    // control first, as after a Tab (the navigator's Last disables itself once pressed).
    if (!enabled && Focused())
        if (HWND next = GetNextDlgTabItem(GetAncestor(hwnd_, GA_ROOT), hwnd_, FALSE); next && next != hwnd_)
            ::SetFocus(next);
    EnableWindow(hwnd_, enabled);
    Invalidate();
}

std::string Control::Text() const {
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return platform::Utf8FromUtf16(text);
}

void Control::SetText(const std::string& text) {
    SetWindowTextW(hwnd_, platform::Utf16FromUtf8(text).c_str());
}

void Control::SetFocus() {
    ::SetFocus(hwnd_);
}

bool Control::Focused() const {
    HWND focus = GetFocus();
    // Focus on an inner window counts too, such as the edit inside a combo box.
    return hwnd_ && focus && (focus == hwnd_ || IsChild(hwnd_, focus));
}

void Control::Invalidate() {
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int Control::Dpi() const {
    const Control* c = this;
    while (c->parent_)
        c = c->parent_;
    if (const Form* form = c->AsForm())
        return form->FormDpi();
    return DpiOf(c->hwnd_);
}

void Control::Rescale(int oldDpi, int newDpi) {
    if (parent_) {
        const RECT r = boundsInParent(hwnd_);
        SetWindowPos(hwnd_, nullptr, MulDiv(r.left, newDpi, oldDpi), MulDiv(r.top, newDpi, oldDpi),
                     MulDiv(r.right - r.left, newDpi, oldDpi), MulDiv(r.bottom - r.top, newDpi, oldDpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (fontDesign_)
        font_ = fontDesign_->Create(newDpi);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    for (Control* child : children_)
        child->Rescale(oldDpi, newDpi);
    OnDpiChanged(oldDpi, newDpi);
}

void Control::SetFont(const Font& font) {
    fontDesign_ = font;
    font_ = font.Create(Dpi());
    fontColor_ = font.color;
    hasFontColor_ = true;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

HFONT Control::FontHandle() const {
    if (font_.Valid())
        return font_.Get();
    // The search ends at the root with a stock font, which needs no deleting.
    return parent_ ? parent_->FontHandle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

COLORREF Control::FontColor() const {
    // A flag is needed because black, the initial value, is also a colour that can be chosen.
    if (hasFontColor_)
        return fontColor_;
    return parent_ ? parent_->FontColor() : GetSysColor(COLOR_WINDOWTEXT);
}

void Control::SetHint(const std::string& hint, bool showHint) {
    hint_ = hint;
    showHint_ = showHint;
    // An empty hint is passed on as not shown. Without a form at the root, the hint is only
    // stored.
    if (Form* form = OwnerForm())
        form->Hints().Set(hwnd_, hint_, showHint_ && !hint_.empty());
}

// Stops at the first refusal, so the children after it are not asked.
bool Control::AcceptInput() {
    for (Control* child : children_)
        if (!child->AcceptInput())
            return false;
    return true;
}

// Upper case matches what MnemonicOf returns. The control itself is asked before its children, and
// the first taker in creation order ends the search, so of two controls with the same letter only
// the earlier one gets it. The cast is there because toupper does not accept negative values.
bool Control::DispatchMnemonic(char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (OnMnemonic(letter))
        return true;
    for (Control* child : children_)
        if (child->DispatchMnemonic(letter))
            return true;
    return false;
}

LRESULT Control::DialogCodeTakingEnter(LPARAM lParam) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    return key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0;
}

// A doubled '&' stands for a literal one and is skipped as a pair: "Save && E&xit" gives 'X', not
// a space or '&'. A single '&' at the very end marks nothing.
char Control::MnemonicOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
        ++i;
    }
    return 0;
}

} // namespace winui
