#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace winui {

// The questions with windows of their own, apart from Seam so that a program that asks none (the card)
// links none of their windows.
class Questions {
public:
    virtual ~Questions() = default;
    // A question with buttons of its own and a check box (none when `checkBox` is empty, its state in and out
    // through `checked`): the index of the button chosen; closing the box chooses the last one.
    virtual int Ask(HWND owner, const std::string& text, const std::string& caption,
                    const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) = 0;
    // A list of items, each given one of the choices (`chosen`: an index into `choices` per item, in and out).
    // True for OK.
    virtual bool ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                               const std::vector<std::string>& items, const std::vector<std::string>& choices,
                               std::vector<int>& chosen) = 0;
};

// As seam() and installSeam(), for the questions.
Questions& questions();
Questions* installQuestions(Questions* replacement);

} // namespace winui
