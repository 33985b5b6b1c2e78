#include "winui/Form.h"
#include "winui/Menu.h"
#include <algorithm>

// A form's menu bar and the shortcuts it answers, and the menus' side of them, apart from the form and the
// menus: a program whose forms have neither links none of this.
namespace winui {

// Keeps the form's menu bar and accelerator table in step with its menus.
class FormMenus final : public MenuUser {
public:
    explicit FormMenus(Form& form) : form_(form) {}
    FormMenus(const FormMenus&) = delete;
    FormMenus& operator=(const FormMenus&) = delete;
    ~FormMenus() override {
        if (bar_)
            bar_->Detach(this);
        for (Menu* m : shortcutMenus_)
            m->Detach(this);
    }

    MainMenu* Bar() const { return bar_; }
    void SetBar(MainMenu* menu) {
        if (bar_)
            bar_->Detach(this);
        bar_ = menu;
        if (bar_)
            bar_->Attach(this);
        MenuChanged();
    }
    void AddShortcuts(Menu& menu) {
        shortcutMenus_.push_back(&menu);
        menu.Attach(this);
        MenuChanged();
    }
    void RemoveShortcuts(Menu& menu) {
        std::erase(shortcutMenus_, &menu);
        menu.Detach(this);
        MenuChanged();
    }

    // Rebuilds the menu bar and the accelerator table.
    void MenuChanged() override {
        std::vector<ACCEL> table;
        UniqueMenu bar = bar_ ? bar_->Build(true) : UniqueMenu();
        ::SetMenu(form_.Handle(), bar.Get());
        DrawMenuBar(form_.Handle());
        // The old bar is destroyed here, after the window has been given the new one; SetMenu does
        // not destroy the menu it replaces.
        menuBar_ = std::move(bar);
        if (bar_)
            bar_->CollectShortcuts(table);
        for (Menu* m : shortcutMenus_)
            m->CollectShortcuts(table);
        // An accelerator table needs at least one entry, so without shortcuts the form holds none.
        form_.accel_.Reset(table.empty() ? nullptr
                                         : CreateAcceleratorTableA(table.data(), static_cast<int>(table.size())));
    }

    // Drops the pointers without calling back into the menu. Without a window there is nothing to
    // rebuild.
    void ForgetMenu(Menu* menu) override {
        if (bar_ == menu)
            bar_ = nullptr;
        std::erase(shortcutMenus_, menu);
        if (form_.Handle())
            MenuChanged();
    }

private:
    Form& form_;
    MainMenu* bar_ = nullptr;
    std::vector<Menu*> shortcutMenus_;
    UniqueMenu menuBar_;
};

FormMenus& Form::Menus() {
    if (!menus_)
        menus_ = std::make_unique<FormMenus>(*this);
    // Menus() puts nothing but a FormMenus into menus_, so the cast holds.
    return static_cast<FormMenus&>(*menus_);
}

void Form::SetMenu(MainMenu* menu) {
    Menus().SetBar(menu);
}

MainMenu* Form::GetMenu() const {
    return menus_ ? static_cast<const FormMenus&>(*menus_).Bar() : nullptr;
}

void Form::AddShortcuts(Menu& menu) {
    Menus().AddShortcuts(menu);
}

void Form::RemoveShortcuts(Menu& menu) {
    Menus().RemoveShortcuts(menu);
}

// A user is listed once however often it attaches, so a single Detach takes it out.
void Menu::Attach(MenuUser* user) {
    if (std::find(users_.begin(), users_.end(), user) == users_.end())
        users_.push_back(user);
}

void Menu::Detach(MenuUser* user) {
    std::erase(users_, user);
}

// Enter and Escape alone are the dialog keys: the control with the focus or the form's OnEnterKey and
// OnEscapeKey take them, so a menu that names one leaves it out of the accelerators.
void MenuItem::CollectShortcuts(std::vector<ACCEL>& table) const {
    const bool dialogKey = !shortcut_.modifiers && (shortcut_.key == VK_RETURN || shortcut_.key == VK_ESCAPE);
    if (shortcut_.key && !dialogKey)
        table.push_back(
            {static_cast<BYTE>(shortcut_.modifiers | FVIRTKEY), shortcut_.key, static_cast<WORD>(id_)});
    for (const auto& item : items_)
        item->CollectShortcuts(table);
}

void Menu::CollectShortcuts(std::vector<ACCEL>& table) const {
    for (const auto& item : items_)
        item->CollectShortcuts(table);
}

} // namespace winui
