#pragma once
#include <optional>
#include <string>

// Settings that belong to the user rather than to the machine, kept under
// HKEY_CURRENT_USER\Software\ZezadodezeVantoro\VantoroDir, as Windows programs keep per-user settings.
namespace user_options {

// The folder the user last took a card from; empty before the first one.
std::string LastCardFolder();
// Remembers the folder. A folder that cannot be remembered costs the user only the convenience, so a
// failed write is not reported.
void SetLastCardFolder(const std::string& folder);

// Where the main window was when it last closed: its bounds in screen pixels when neither maximized nor
// minimized, and whether it was maximized. None before the first close or when what is kept is not one.
struct WindowPlace {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool maximized = false;
};
std::optional<WindowPlace> MainWindowPlace();
// Remembers it; as the folder, a failed write is not reported.
void SetMainWindowPlace(const WindowPlace& place);

} // namespace user_options
