#pragma once
#include "winui/Font.h"
#include <windows.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winui {

class Form;
class PopupMenu;

// Where a control sits, relative to its parent's client area (a form: on the screen). A control is created
// from bounds of the 96-dpi design, which it scales to its window's resolution; once it exists, its bounds
// are pixels.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Docking inside the parent, laid out whenever the parent is resized: first the top, bottom, left
// and right edges in that order, each in creation order, then Client fills what is left.
enum class Align { None, Top, Bottom, Left, Right, Client };

// The base of every window: owns its HWND (destroyed with the object unless Windows destroyed it
// first, with its parent), knows its parent and children, and dispatches messages. A control of
// a system class is subclassed; one of our own classes is bound at WM_NCCREATE. Every message
// passes an exception firewall: an uncaught error goes to the application's error box.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const { return hwnd_; }
    // The control bound to a window of ours, or nullptr.
    static Control* FromHandle(HWND hwnd);
    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }
    // The form this control lives on (itself for a form).
    Form* OwnerForm();
    // This control as a form, or nullptr when it is none.
    virtual Form* AsForm() { return nullptr; }
    virtual const Form* AsForm() const { return nullptr; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(const Bounds& bounds);
    void SetPosition(int left, int top);
    void SetSize(int width, int height);
    RECT ClientRect() const;
    Align GetAlign() const { return align_; }
    void SetAlign(Align align);

    // The resolution the control is shown at: its form's.
    int Dpi() const;
    // A length of the 96-dpi design in pixels at the control's resolution.
    int Scaled(int length) const { return ScaledTo(length, Dpi()); }

    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetFocus();
    bool Focused() const;
    void Invalidate();

    // A font of the control's own; without one it uses its parent's.
    void SetFont(const Font& font);
    HFONT FontHandle() const;
    // Text colour of the control's font (its parent's when it has none).
    COLORREF FontColor() const;

    // The tooltip shown over the control; kept but not shown while showHint is false.
    void SetHint(const std::string& hint, bool showHint = true);
    const std::string& Hint() const { return hint_; }
    bool ShowHint() const { return showHint_; }
    // Shown on a right click (WM_CONTEXTMENU); not owned.
    void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }
    PopupMenu* GetPopupMenu() const { return popup_; }

    // The control gains or loses the keyboard focus.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // Paints the part of this control that lies behind a child: area in this control's coordinates.
    virtual void PaintBackground(HDC dc, const RECT& area);
    // The brush children of system classes (check boxes, radio buttons) paint their background with.
    virtual HBRUSH BackgroundBrush();
    // Paints what lies behind this control (its parent's background) into the control's own DC.
    void PaintParentBackground(HDC dc);

    // Hands what the user typed into this control and the ones inside it on to where it belongs, before
    // they are hidden; false when one of them refused it (it has said why and keeps the focus).
    virtual bool AcceptInput();

    // Offers an Alt+letter to this control and its children, hidden ones included; true when taken.
    bool DispatchMnemonic(char letter);
    // Ctrl+Tab (Ctrl+Shift+Tab: back) somewhere inside this control: a control of pages shows its next page;
    // true when taken.
    virtual bool TurnPage(bool /*back*/) { return false; }
    // The Alt+letter of a caption written with '&', in upper case, or 0.
    static char MnemonicOf(const std::string& caption);
    // The answer to WM_GETDLGCODE of a control that Enter presses while it has the focus, rather than the
    // window's default.
    static LRESULT DialogCodeTakingEnter(LPARAM lParam);

    // The form moved to a resolution of newDpi from oldDpi: bounds, fonts and pictures of this control and
    // those inside it follow.
    void Rescale(int oldDpi, int newDpi);

protected:
    Control() = default;

    // Creates the window: a child of parent (or top-level without one). ownClass: a class of ours,
    // registered here on first use, bound at WM_NCCREATE; otherwise a system class, subclassed. Either way a
    // UTF-16 window.
    void CreateHandle(Control* parent, const char* className, const std::string& text, DWORD style,
                      DWORD exStyle, const Bounds& bounds, bool ownClass);
    // Applies the creation arguments every control shares.
    template <typename Args> void ApplyCommon(const Args& args) {
        if (args.align != Align::None)
            SetAlign(args.align);
        if (!args.hint.empty())
            SetHint(args.hint, args.showHint);
        if (!args.enabled)
            SetEnabled(false);
        if (!args.visible)
            SetVisible(false);
    }

    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The next handler of a message: DefWindowProc for our classes, the system class otherwise.
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
    // A notification the parent received from this control (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*).
    virtual bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual bool OnMnemonic(char /*letter*/) { return false; }
    virtual void DoEnter();
    virtual void DoExit();
    // After a rescale, for what a control draws at its resolution (glyphs, column widths, its own size).
    virtual void OnDpiChanged(int /*oldDpi*/, int /*newDpi*/) {}
    // Places the aligned children; containers call it when resized.
    void LayoutChildren();

    // How the window comes up the next time it is shown (a form put back maximized); once shown, as it was.
    int showCommand_ = SW_SHOW;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    bool ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Attach(HWND hwnd);
    void Detach();
    void ShowPopupAt(LPARAM lParam);

    HWND hwnd_ = nullptr;
    bool ownClass_ = false;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    Align align_ = Align::None;
    std::optional<Font> fontDesign_; // the font of its own, made again at a new resolution
    UniqueFont font_;
    COLORREF fontColor_ = RGB(0, 0, 0);
    bool hasFontColor_ = false;
    std::string hint_;
    bool showHint_ = false;
    PopupMenu* popup_ = nullptr;
};

} // namespace winui
