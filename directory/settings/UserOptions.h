#pragma once
#include <string>

// Settings that belong to the user rather than to the machine, kept under
// HKEY_CURRENT_USER\Software\ZezadodezeVantoro\VantoroDir, as Windows programs keep per-user settings.
namespace user_options {

// The folder the user last took a card from; empty before the first one.
std::string LastCardFolder();
// Remembers the folder. A folder that cannot be remembered costs the user only the convenience, so a
// failed write is not reported.
void SetLastCardFolder(const std::string& folder);

} // namespace user_options
