#pragma once
#include "winui/Control.h"
#include <memory>

namespace winui {

class PageControl;

// One page of a page control: a container for the page's controls.
class TabSheet : public Control {
public:
    TabSheet(PageControl& owner, const std::string& caption);
    const std::string& Caption() const { return caption_; }
    PageControl& Owner() const { return owner_; }

private:
    PageControl& owner_;
    std::string caption_;
};

// A tab control (SysTabControl32) whose tabs show one page each. The user leaves a page only once
// its controls took what was typed into them (AcceptInput).
class PageControl : public Control {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    PageControl(Control& parent, const Args& args);

    TabSheet& AddPage(const std::string& caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& Page(int index) const { return *pages_[static_cast<size_t>(index)]; }
    TabSheet* ActivePage() const;
    int ActivePageIndex() const;
    // Shows the page; OnChange is not raised, as when the program sets it.
    void SetActivePage(TabSheet& page);
    // The next page, or the one before, as the user's choice.
    bool TurnPage(bool back) override;

    // The user chose another tab.
    std::function<void()> OnChange;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnMnemonic(char letter) override;

private:
    // Shows the page as the user's choice does: once the page shown now took its input, with OnChange.
    void ChoosePage(int index);
    // The input on the page shown now was taken; a refused text keeps its page.
    bool MayLeavePage();
    void PlacePages();
    void ShowSelected();

    std::vector<std::unique_ptr<TabSheet>> pages_;
};

} // namespace winui
