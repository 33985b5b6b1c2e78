#include "winui/Menu.h"
#include "platform/Utf16.h"
#include "winui/Form.h"

namespace winui {
namespace {

// The living items by command id, the first at kFirstCommandId; an id whose place is empty or past the end
// is free. Constant-initialised, so it is there before the first item and outlives the last.
constinit std::vector<MenuItem*> itemsById;
constinit UINT nextId = kFirstCommandId;

// Grows the table on demand, so id 0x4003 needs four places. The id must not be below
// kFirstCommandId, and the reference holds only until the table next grows.
MenuItem*& placeOf(UINT id) {
    const std::size_t index = id - kFirstCommandId;
    if (index >= itemsById.size())
        itemsById.resize(index + 1);
    return itemsById[index];
}

// The next id of the command range that no living item has.
UINT allocateId() {
    // nextId stays at the id handed out; the MenuItem constructor fills its place, which makes the
    // next call move on. After 0x7FFF the search goes round to 0x4000.
    while (placeOf(nextId))
        nextId = nextId >= kLastCommandId ? kFirstCommandId : nextId + 1;
    return nextId;
}

} // namespace

std::string ShortCut::Text() const {
    if (!key)
        return {};
    std::string text;
    if (modifiers & FCONTROL)
        text += "Ctrl+";
    if (modifiers & FSHIFT)
        text += "Shift+";
    if (modifiers & FALT)
        text += "Alt+";
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        text += static_cast<char>(key);
    else if (key >= VK_F1 && key <= VK_F24)
        text.append("F").append(std::to_string(static_cast<unsigned>(key - VK_F1 + 1)));
    else if (key == VK_DELETE)
        text += "Del";
    else if (key == VK_INSERT)
        text += "Ins";
    else if (key == VK_RETURN)
        text += "Enter";
    else if (key == VK_ESCAPE)
        text += "Esc";
    else
        text.append("#").append(std::to_string(static_cast<unsigned>(key)));
    return text;
}

MenuItem::MenuItem(Menu& menu, const Args& args)
    : OnClick(args.onClick), menu_(menu), id_(allocateId()), caption_(args.caption), shortcut_(args.shortcut),
      checked_(args.checked), enabled_(args.enabled), visible_(args.visible) {
    placeOf(id_) = this;
}

MenuItem::~MenuItem() {
    placeOf(id_) = nullptr;
}

MenuItem& MenuItem::Add(const Args& args) {
    items_.push_back(std::make_unique<MenuItem>(menu_, args));
    menu_.Changed();
    return *items_.back();
}

void MenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    menu_.Changed();
}

// Each change rebuilds the menu bar and its shortcuts, so a value set again as it was changes nothing.
void MenuItem::SetChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    menu_.Changed();
}

void MenuItem::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    menu_.Changed();
}

void MenuItem::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    menu_.Changed();
}

void MenuItem::Click() {
    if (enabled_ && OnClick)
        OnClick();
}

void MenuItem::AppendTo(HMENU menu) const {
    if (!visible_)
        return;
    if (IsSeparator()) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    UINT flags = MF_STRING | (checked_ ? MF_CHECKED : 0) | (enabled_ ? 0 : MF_GRAYED);
    std::string text = caption_;
    if (shortcut_.key)
        text.append("\t").append(shortcut_.Text());
    if (items_.empty()) {
        AppendMenuW(menu, flags, id_, platform::Utf16FromUtf8(text).c_str());
        return;
    }
    HMENU sub = CreatePopupMenu();
    for (const auto& item : items_)
        item->AppendTo(sub);
    // The parent menu owns and destroys the sub-menu.
    AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), platform::Utf16FromUtf8(text).c_str());
}

Menu::~Menu() {
    // Loops over a copy, so that a user may detach itself from users_ while it is told.
    for (MenuUser* user : std::vector<MenuUser*>(users_))
        user->ForgetMenu(this);
}

MenuItem& Menu::Add(const MenuItem::Args& args) {
    items_.push_back(std::make_unique<MenuItem>(*this, args));
    Changed();
    return *items_.back();
}

UniqueMenu Menu::Build(bool bar) const {
    UniqueMenu menu(bar ? CreateMenu() : CreatePopupMenu());
    for (const auto& item : items_)
        item->AppendTo(menu.Get());
    return menu;
}

void Menu::Changed() {
    for (MenuUser* user : users_)
        user->MenuChanged();
}


void PopupMenu::Popup(int x, int y, HWND owner) {
    if (OnPopup)
        OnPopup();
    if (Count() == 0)
        return;
    UniqueMenu menu = Build(false);
    if (Control* control = Control::FromHandle(owner); Form* form = control ? control->AsForm() : nullptr)
        form->HideHint();
    // A menu whose owner is not in the foreground closes at once.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD hands back the chosen id instead of sending WM_COMMAND; 0 means nothing was
    // chosen, and no item can have that id.
    UINT id = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr));
    if (id)
        DispatchMenuCommand(id);
}

bool DispatchMenuCommand(UINT id) {
    // The lower bound is tested first because the unsigned subtraction would wrap. A disabled item
    // still gives true, though its Click does nothing.
    if (id < kFirstCommandId || id - kFirstCommandId >= itemsById.size() || !itemsById[id - kFirstCommandId])
        return false;
    itemsById[id - kFirstCommandId]->Click();
    return true;
}

} // namespace winui
