#pragma once
#include <windows.h>
#include <string>

namespace winui {

// A Yes / No question box: Yes is the default button, Escape answers No. True for Yes.
bool ConfirmBox(HWND owner, const std::string& text, const std::string& caption);

// The system's message box over the programs' UTF-8, through MessageBoxW; what MessageBox answers.
int MessageBoxUtf8(HWND owner, const std::string& text, const std::string& caption, UINT type);

} // namespace winui
