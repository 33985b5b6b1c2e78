#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace winui {

// A modal question with buttons of its own and, when `checkBox` is not empty, a check box under the text
// (its state in and out through `checked`). Returns the index of the button chosen; closing the box chooses
// the last one.
int QuestionBox(HWND owner, const std::string& text, const std::string& caption,
                const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked);

} // namespace winui
