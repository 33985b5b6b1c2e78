#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace winui {

// A modal list of items, each with one of the choices: the user selects a line and picks its choice in the
// list below. `chosen` holds an index into `choices` per item, in and out; true for OK.
bool ChoiceListBox(HWND owner, const std::string& caption, const std::string& text,
                   const std::vector<std::string>& items, const std::vector<std::string>& choices,
                   std::vector<int>& chosen);

} // namespace winui
