/*
 * Checks a window's keyboard use in two ways: by typing real keys and seeing what they reach, and
 * by comparing captions for letters claimed twice. NotReachedByTab sets the controls that should
 * take input against those the focus visits. Targets turns a form's controls and menu bar into
 * access keys, each with a step to prepare it and a test for success; DeadAccessKeys presses them,
 * SharedAccessKeys only compares their letters. While a Targets lives, the click handlers it has
 * collected only note the press, so the form's own actions do not run.
 */
#include "KeyboardWalk.h"
#include "tests/support/UserInput.h"
#include "winui/Button.h"
#include "winui/Label.h"
#include "winui/LinkLabel.h"
#include "winui/Menu.h"
#include "winui/PageControl.h"
#include "winui/SpeedButton.h"
#include "winui/Toggle.h"
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace keyboard {
namespace {

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool TakesInput(HWND window) {
    if (dynamic_cast<winui::LinkLabel*>(winui::Control::FromHandle(window)))
        return true;
    const std::string kind = ClassOf(window);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (lstrcmpiA(kind.c_str(), "Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX)
            return false;
        // Tab stops at the checked button of a radio group and the arrow keys do the rest, so an
        // unchecked one is not expected.
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        return true;
    }
    // A combo box's edit is the box's.
    if (lstrcmpiA(kind.c_str(), "Edit") == 0)
        return lstrcmpiA(ClassOf(GetParent(window)).c_str(), "ComboBox") != 0;
    // Tab goes into a tab control that holds its pages, never onto it: Ctrl+Tab and its access keys reach it.
    if (lstrcmpiA(kind.c_str(), "SysTabControl32") == 0)
        return !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    for (const char* input : {"ComboBox", "ListBox", "SysListView32", "winui.SpeedButton"})
        if (lstrcmpiA(kind.c_str(), input) == 0)
            return true;
    return false;
}

// How a finding names a control: its class and its text, or its hint where it has no text.
std::string Named(HWND window) {
    std::string text;
    // A window without a winui object behind it is named by its class alone, with empty quotes.
    if (winui::Control* control = winui::Control::FromHandle(window))
        text = control->Text().empty() ? control->Hint() : control->Text();
    return ClassOf(window) + " '" + text + "'";
}

// Called for windows at every depth. One inside a hidden parent does not count as visible, so
// controls on hidden pages are left out.
BOOL CALLBACK CollectInput(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsWindowEnabled(window) && TakesInput(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// One access key and how to tell that it reached its control.
struct Target {
    char letter;
    std::string caption;
    std::function<void()> prepare; // before the key: the target not reached yet
    std::function<bool()> reached;
};

// Swaps a handler for one that only notes the press, for as long as it lives.
class PressNote {
public:
    // The real handler is moved into `kept_` before the body puts the noting one in its place.
    // Only a reference to the handler is held, so the control must outlive this object.
    explicit PressNote(std::function<void()>& handler) : handler_(handler), kept_(std::move(handler)) {
        handler_ = [this] { pressed_ = true; };
    }
    ~PressNote() { handler_ = std::move(kept_); }
    // The noting handler holds `this`, so the object must stay at one address.
    PressNote(const PressNote&) = delete;
    PressNote& operator=(const PressNote&) = delete;
    bool Pressed() const { return pressed_; }
    void Forget() { pressed_ = false; }

private:
    std::function<void()>& handler_;
    std::function<void()> kept_;
    bool pressed_ = false;
};

// Holds references into the form, so the form must outlive it; its end gives the handlers back.
class Targets {
public:
    explicit Targets(winui::Form& form) : form_(form) {}

    // The captions of the control and those inside it; `all` takes hidden and disabled ones too.
    void Collect(winui::Control& control, bool all) {
        const bool live = all || (IsWindowVisible(control.Handle()) && IsWindowEnabled(control.Handle()));
        if (auto* button = dynamic_cast<winui::SpeedButton*>(&control)) {
            // Answers while hidden, as the search window's navigation buttons do.
            if (all || IsWindowEnabled(button->Handle()))
                Pressable(button->Caption(), button->OnClick);
        } else if (auto* push = dynamic_cast<winui::Button*>(&control); push && live) {
            Pressable(push->Text(), push->OnClick);
        } else if (auto* toggle = dynamic_cast<winui::ToggleButton*>(&control); toggle && live) {
            Pressable(toggle->Text(), toggle->OnClick);
        } else if (auto* label = dynamic_cast<winui::Label*>(&control); label && live && label->ShowsAccelChar()) {
            Label(*label);
        } else if (auto* pages = dynamic_cast<winui::PageControl*>(&control); pages && live) {
            for (int i = 0; i < pages->PageCount(); ++i)
                Page(*pages, i);
        }
        for (winui::Control* child : control.Children())
            if (all || IsWindowVisible(child->Handle()))
                Collect(*child, all);
    }
    void CollectMenuBar() {
        if (winui::MainMenu* bar = form_.GetMenu())
            for (std::size_t i = 0; i < bar->Count(); ++i)
                MenuTitle(bar->Item(i));
    }
    std::vector<Target>& All() { return targets_; }

private:
    void Add(const std::string& caption, std::function<void()> prepare, std::function<bool()> reached) {
        // A caption without an access key gives a zero letter and adds no target.
        if (const char letter = winui::Control::MnemonicOf(caption))
            targets_.push_back({letter, caption, std::move(prepare), std::move(reached)});
    }
    void Pressable(const std::string& caption, std::function<void()>& handler) {
        // Left before a note is made, so a control without an access key keeps its real handler.
        if (!winui::Control::MnemonicOf(caption))
            return;
        // The vector holds pointers, so a note stays where it is when the vector grows; the
        // handler and both lambdas below rely on that address.
        auto& note = *notes_.emplace_back(std::make_unique<PressNote>(handler));
        Add(caption, [&note] { note.Forget(); }, [&note] { return note.Pressed(); });
    }
    void Label(winui::Label& label) {
        // A label's key moves the focus to the next tab stop after it, looked up here at
        // collection time. A focus inside that control counts too, as with the edit of a combo
        // box.
        const HWND labelled = GetNextDlgTabItem(form_.Handle(), label.Handle(), FALSE);
        Add(label.Caption(), [] {}, [labelled] {
            return labelled && (GetFocus() == labelled || IsChild(labelled, GetFocus()));
        });
    }
    void Page(winui::PageControl& pages, int index) {
        // Another page is made active first, so that the key has something to change: page 1
        // before testing page 0, page 0 before testing page 2. A lone page has no other to turn
        // to.
        Add(
            pages.Page(index).Caption(),
            [&pages, index] { pages.SetActivePage(pages.Page(index == 0 && pages.PageCount() > 1 ? 1 : 0)); },
            [&pages, index] { return pages.ActivePageIndex() == index; });
    }
    void MenuTitle(winui::MenuItem& title) {
        // A title without items is itself a command, so its press is noted; otherwise the opening
        // of its menu is watched for.
        if (title.Count() == 0) {
            Pressable(title.Caption(), title.OnClick);
            return;
        }
        // Both are shared because the lambdas outlive this call. The watcher needs the extra
        // pointer around it, as std::function must be able to copy what it holds.
        auto opened = std::make_shared<bool>(false);
        auto shown = std::make_shared<std::unique_ptr<user::WhenShown>>();
        Add(
            title.Caption(),
            [opened, shown] {
                *opened = false;
                *shown = std::make_unique<user::WhenShown>(user::MenuShown, [opened](HWND) {
                    *opened = true;
                    // Ends the menu's own loop, which would otherwise keep the typing call from
                    // returning.
                    EndMenu();
                });
            },
            [opened] { return *opened; });
    }

    winui::Form& form_;
    std::vector<Target> targets_;
    std::vector<std::unique_ptr<PressNote>> notes_;
};

} // namespace

std::vector<std::string> NotReachedByTab(HWND window) {
    std::vector<HWND> expected;
    EnumChildWindows(window, CollectInput, reinterpret_cast<LPARAM>(&expected));
    SetForegroundWindow(window);
    ::SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    user::Settle();
    std::vector<HWND> reached;
    // Two rounds more than there are controls: 5 expected give 7 looks, which leaves room for
    // stops outside the list. Looking comes before the Tab, so the starting control counts.
    for (std::size_t i = 0; i < expected.size() + 2; ++i) {
        // Climbs from the focus towards the window, so that a focus in a combo box's edit counts
        // for the combo box.
        for (HWND focus = GetFocus(); focus && focus != window; focus = GetParent(focus))
            if (std::find(expected.begin(), expected.end(), focus) != expected.end()) {
                // A control may be added twice when the walk comes round; the list is only
                // searched, so that does no harm.
                reached.push_back(focus);
                break;
            }
        user::Keys({VK_TAB});
    }
    std::vector<std::string> missed;
    for (HWND control : expected)
        if (std::find(reached.begin(), reached.end(), control) == reached.end())
            missed.push_back(Named(control));
    return missed;
}

std::vector<std::string> DeadAccessKeys(winui::Form& form) {
    Targets targets(form);
    // Only what can be used now is pressed.
    targets.Collect(form, false);
    targets.CollectMenuBar();
    std::vector<std::string> dead;
    SetForegroundWindow(form.Handle());
    for (Target& target : targets.All()) {
        // Goes before the focus is set, since turning a page may move the focus.
        target.prepare();
        // The keyboard on the window itself, so that no control is reached already.
        ::SetFocus(form.Handle());
        user::Settle();
        const user::HangGuard guard(EndMenu);
        // Handled once Keys returns: a menu that opens runs its loop, and closes, inside it.
        user::Keys({VK_MENU, static_cast<WORD>(target.letter)});
        if (!target.reached() || guard.Fired())
            dead.push_back("Alt+" + std::string(1, target.letter) + " of '" + target.caption + "'");
    }
    return dead;
}

namespace {

// Serves a menu and an item alike, as both have Count and Item. Each level has a map of its own,
// so "&Save" under one title and "&Select" under another do not clash.
template <typename Items> void CheckItems(const Items& items, std::vector<std::string>& shared) {
    std::map<char, std::string> first;
    for (std::size_t i = 0; i < items.Count(); ++i) {
        const winui::MenuItem& item = items.Item(i);
        if (const char letter = winui::Control::MnemonicOf(item.Caption()); letter && item.Visible())
            if (auto [at, added] = first.try_emplace(letter, item.Caption()); !added)
                shared.push_back("Alt+" + std::string(1, letter) + ": '" + at->second + "' and '" + item.Caption() +
                                 "'");
        // Goes down whether or not the item is visible, and stops at items that hold none.
        CheckItems(item, shared);
    }
}

} // namespace

std::vector<std::string> SharedMenuKeys(const winui::Menu& menu) {
    std::vector<std::string> shared;
    CheckItems(menu, shared);
    return shared;
}

std::vector<std::string> SharedAccessKeys(winui::Form& form) {
    Targets targets(form);
    // Takes hidden and disabled controls too, so that letters are also compared across the pages
    // of a tab control.
    targets.Collect(form, true);
    targets.CollectMenuBar();
    // The first holder of a letter stays in the map: "&Find", "&Filter" and "&Font" give two
    // findings, both against "&Find".
    std::map<char, std::string> first;
    std::vector<std::string> shared;
    for (const Target& target : targets.All())
        if (auto [at, added] = first.try_emplace(target.letter, target.caption); !added)
            shared.push_back("Alt+" + std::string(1, target.letter) + ": '" + at->second + "' and '" +
                             target.caption + "'");
    return shared;
}

} // namespace keyboard
