#pragma once
#include "winui/ClickTracker.h"
#include "winui/Control.h"
#include "winui/Handle.h"
#include <memory>
#include <optional>

namespace winui {

class FormMenus;
class MainMenu;
class Menu;
class MenuUser;
class Tooltip;

enum class FormBorder { Sizeable, Single, Dialog, ToolWindow };
enum class FormPosition { Designed, ScreenCenter };
// What closing a form does: nothing, hide it, or destroy it (the main form: the program ends).
enum class CloseAction { None, Hide, Free };

// A top-level window. Its controls are created with the form as their parent once the form
// exists; it keeps the accelerators of its main menu, the tooltips of its controls and answers
// Alt+letter for its buttons, hidden ones included.
class Form : public Control {
public:
    struct Args {
        std::string caption{};
        Bounds bounds{};         // outer size; left and top on the screen
        bool clientSize = false; // bounds.width/height are the client area's
        FormPosition position = FormPosition::Designed;
        FormBorder border = FormBorder::Sizeable;
        bool stayOnTop = false;
        Font font{};
        std::optional<COLORREF> color{}; // background; the 3-D face colour without one
        SIZE minClientSize{}; // of a sizeable form: the smallest client area the user can size it to
        // Where the focus goes each time the form is shown: its first control, or (false) the form itself until
        // Tab moves it on, for a window whose Enter closes it and whose controls are only links.
        bool focusFirstControl = true;
    };
    explicit Form(const Args& args);
    ~Form() override;

    Form* AsForm() override { return this; }
    const Form* AsForm() const override { return this; }
    // The resolution the form and its controls are shown at.
    int FormDpi() const { return dpi_; }
    // The smallest client area, in pixels, the user can size the form to; it follows a change of resolution.
    void SetMinClientSize(SIZE size) { minClient_ = size; }
    SIZE MinClientSize() const { return minClient_; }

    void Close();
    // Modal: the main form is disabled until this one closes or EndModal is called; other forms stay
    // enabled.
    int ShowModal();
    void EndModal(int result);
    bool IsModal() const { return modal_; }
    void SetStayOnTop(bool onTop);
    bool StayOnTop() const;
    // Makes the form a window of the owner's: it stays above the owner, and is minimised and
    // restored with it. nullptr: a window of its own again.
    void SetOwner(const Form* owner);
    // Where the form is on the screen as the user left it: its bounds when neither maximized nor minimized,
    // and whether it is maximized.
    struct ScreenPlace {
        RECT normal{};
        bool maximized = false;
    };
    ScreenPlace Place() const;
    // Puts the form there; one that no screen shows any more (a screen gone, its resolution lowered) moves
    // onto the nearest one, made smaller where it would not fit. A hidden form comes up maximized when shown.
    void SetPlace(const ScreenPlace& place);

    // The menu bar and the shortcuts are code of their own (FormMenus.cpp), which a form that has neither (a
    // card's) does not link. Both are rebuilt whenever an item of their menus changes.
    // Attaches a menu bar (not owned) and takes its shortcuts; nullptr removes it.
    void SetMenu(MainMenu* menu);
    MainMenu* GetMenu() const;
    // Also answers the shortcuts of this menu (for instance a popup menu's, or another form's menu bar).
    void AddShortcuts(Menu& menu);
    void RemoveShortcuts(Menu& menu);
    HACCEL Accelerators() const { return accel_.Get(); }
    Tooltip& Hints();
    // Hands a mouse message of one of the form's windows to the hints.
    void RelayToHints(const MSG& msg);
    // Hides the hint shown now: another window or a menu comes up.
    void HideHint();

    // A click on the form itself, not on one of its controls.
    std::function<void()> OnClick;
    // Enter and Escape, where the control with the focus does not take the key itself.
    std::function<void()> OnEnterKey;
    std::function<void()> OnEscapeKey;
    std::function<void(CloseAction&)> OnClose;
    std::function<void()> OnShow;
    // The form became the active window.
    std::function<void()> OnActivate;
    std::function<void()> OnResize;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH BackgroundBrush() override;

private:
    friend class FormMenus;
    FormMenus& Menus();

    // Owned windows go while their owner is minimised and come back with it. Windows does so itself;
    // Wine leaves owned windows that are not popups up, so the form does it.
    void HideOwnedWindows();
    void ShowOwnedWindows();

    std::unique_ptr<MenuUser> menus_; // a FormMenus once the form has a menu bar or shortcuts
    UniqueAccel accel_;
    UniqueBrush brush_;
    std::unique_ptr<Tooltip> tooltip_;
    HWND lastFocus_ = nullptr;               // restored when the form is activated again
    bool focusFirstControl_;
    std::vector<HWND> hiddenWhileMinimized_; // owned windows, shown again on restore
    ClickTracker clicks_;
    bool modal_ = false;
    std::optional<int> modalResult_;
    int dpi_ = DpiOf(nullptr);
    SIZE minClient_{};
};

} // namespace winui
