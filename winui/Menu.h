#pragma once
#include "winui/Handle.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace winui {

// A WM_COMMAND names a child control or a menu command by the same 16 bits, so the two kinds of id take
// disjoint ranges, neither of which holds 0 (no id) nor the dialog ids such as IDOK and IDCANCEL.
constexpr UINT kFirstChildId = 100;
constexpr UINT kLastChildId = 0x3FFF;
constexpr UINT kFirstCommandId = 0x4000;
constexpr UINT kLastCommandId = 0x7FFF;

// A key with its modifiers, as a menu shows it ("Ctrl+S") and an accelerator table holds it.
struct ShortCut {
    BYTE modifiers = 0; // FCONTROL | FSHIFT | FALT
    WORD key = 0;       // virtual key; 0: none
    std::string Text() const;
};
// A letter ('S') or a virtual key (VK_DELETE) with Ctrl.
inline ShortCut Ctrl(WORD key) {
    return {FCONTROL, key};
}
inline ShortCut Key(WORD virtualKey) {
    return {0, virtualKey};
}

class Menu;

// What uses a menu and hears of its changes: a form's menu bar and the shortcuts it answers (FormMenus.cpp).
class MenuUser {
public:
    virtual ~MenuUser() = default;
    // An item of the menu changed.
    virtual void MenuChanged() = 0;
    // The menu goes away before its user.
    virtual void ForgetMenu(Menu* menu) = 0;
};

// One item of a menu: a caption ("-" for a separator), an optional shortcut, check mark, enabling
// and visibility. An item with sub-items is a sub-menu; a top-level item without any acts itself.
class MenuItem {
public:
    struct Args {
        std::string caption{};
        ShortCut shortcut{};
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        std::function<void()> onClick{};
    };
    MenuItem(Menu& menu, const Args& args);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;
    ~MenuItem();

    MenuItem& Add(const Args& args);
    size_t Count() const { return items_.size(); }
    MenuItem& Item(size_t i) const { return *items_[i]; }

    UINT Id() const { return id_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const ShortCut& GetShortCut() const { return shortcut_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool IsSeparator() const { return caption_ == "-"; }
    // Runs OnClick when the item is enabled.
    void Click();

    std::function<void()> OnClick;

private:
    friend class Menu;
    void AppendTo(HMENU menu) const;
    void CollectShortcuts(std::vector<ACCEL>& table) const;

    Menu& menu_;
    UINT id_;
    std::string caption_;
    ShortCut shortcut_;
    bool checked_, enabled_, visible_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// The item tree of a menu bar or popup menu. Its HMENU is built anew from the tree whenever it
// is shown or an item changes, so hidden items are simply left out.
class Menu {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    virtual ~Menu();

    MenuItem& Add(const MenuItem::Args& args);
    size_t Count() const { return items_.size(); }
    MenuItem& Item(size_t i) const { return *items_[i]; }

    // A new HMENU from the items: a menu bar or a popup.
    UniqueMenu Build(bool bar) const;
    // Tells the users of this menu that an item changed.
    void Changed();
    // The shortcuts of the items, and the users told of changes; the code is with the users' (FormMenus.cpp).
    void CollectShortcuts(std::vector<ACCEL>& table) const;
    void Attach(MenuUser* user);
    void Detach(MenuUser* user);

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<MenuUser*> users_;
};

class MainMenu : public Menu {};

class PopupMenu : public Menu {
public:
    // Shows the menu at a screen position and runs the chosen item's OnClick.
    void Popup(int x, int y, HWND owner);
    // Called before the menu is shown, to update its items.
    std::function<void()> OnPopup;
};

// Runs the item with this command ID; false when no item has it.
bool DispatchMenuCommand(UINT id);

} // namespace winui
