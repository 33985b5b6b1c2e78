// type_text.exe: types the UTF-8 text on its standard input into the window that has the keyboard, as an
// input method or the on-screen keyboard does: each UTF-16 unit as a key of its own (VK_PACKET), which the
// window gets as WM_CHAR. Text in any script reaches a field this way without changing the keyboard's
// layout, which X does for xdotool and Wine then reads while keys are still coming.
#include <windows.h>
#include <string>
#include <vector>

int main() {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0);
    if (units <= 0 && !text.empty())
        return 2;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    std::vector<INPUT> keys;
    for (wchar_t unit : wide)
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = static_cast<WORD>(unit);
            key.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(key);
        }
    const UINT sent = SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    return sent == keys.size() ? 0 : 1;
}
