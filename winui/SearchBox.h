#pragma once
#include "winui/Edit.h"
#include "winui/Timer.h"

namespace winui {

// An edit box that searches as the user types: OnSearch gets the text as soon as no key is queued (a timer,
// whose messages wait while keys are), after `pauseMs` when one is given. A search that gave way to input
// (app().InputWaiting()) returns false and is made again once that input is handled, so a search never holds
// up typing for long. Escape empties the box, which searches at once. While empty and without the focus it shows
// its cue in grey, saying what it is for.
class SearchBox : public Edit {
public:
    struct Args {
        Bounds bounds{};
        std::string cue{};
        std::string hint{};
        unsigned pauseMs = 0;
    };
    SearchBox(Control& parent, const Args& args);

    std::function<bool(const std::string& text)> OnSearch;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void SearchNow();
    void PaintCue();

    std::string cue_;
    unsigned pauseMs_;
    Timer pause_;
};

} // namespace winui
