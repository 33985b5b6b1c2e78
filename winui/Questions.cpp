/*
 * Keeps one replaceable pointer to the object that asks the user, and by default forwards each
 * question to the real window functions. Callers reach it through questions(), so a replacement
 * takes effect from the next call.
 */
#include "winui/Questions.h"
#include "winui/ChoiceListBox.h"
#include "winui/QuestionBox.h"

namespace winui {
namespace {

class RealQuestions final : public Questions {
public:
    int Ask(HWND owner, const std::string& text, const std::string& caption,
            const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) override {
        return QuestionBox(owner, text, caption, buttons, checkBox, checked);
    }
    bool ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& items, const std::vector<std::string>& choices,
                       std::vector<int>& chosen) override {
        return ChoiceListBox(owner, caption, text, items, choices, chosen);
    }
};

RealQuestions realQuestions;
Questions* current = &realQuestions;

} // namespace

Questions& questions() {
    return *current;
}

Questions* installQuestions(Questions* replacement) {
    Questions* previous = current;
    // current is never null. The replacement is not owned, so it must outlive its use here.
    // Passing the returned pointer back later restores the earlier object.
    current = replacement ? replacement : &realQuestions;
    return previous;
}

} // namespace winui
