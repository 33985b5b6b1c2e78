/*
 * Keeps a folder and a window position for the current user as two values of one registry key,
 * opened anew in each call. The getters turn a missing key, a missing value or data of the wrong
 * form into an empty answer.
 */
#include "directory/settings/UserOptions.h"
#include "directory/settings/Registry.h"
#include "platform/Exception.h"
#include <cstdint>
#include <cstring>

namespace user_options {
namespace {

const char* const kKey = "Software\\ZezadodezeVantoro\\VantoroDir";
const char* const kLastCardFolder = "LastCardFolder";
const char* const kMainWindow = "MainWindow"; // five 32-bit numbers: left, top, right, bottom, maximized
constexpr std::size_t kPlaceNumbers = 5;

} // namespace

std::string LastCardFolder() {
    std::optional<RegistryKey> key = RegistryKey::Open(HKEY_CURRENT_USER, kKey, KEY_READ);
    std::optional<std::string> folder = key ? key->ReadText(kLastCardFolder) : std::nullopt;
    return folder.value_or("");
}

void SetLastCardFolder(const std::string& folder) {
    try {
        // A key that cannot be created skips the write; a write the registry refuses throws and
        // ends in the catch.
        if (std::optional<RegistryKey> key = RegistryKey::Create(HKEY_CURRENT_USER, kKey, KEY_WRITE))
            key->WriteText(kLastCardFolder, folder);
    } catch (const platform::Exception&) {
    }
}

std::optional<WindowPlace> MainWindowPlace() {
    std::optional<RegistryKey> key = RegistryKey::Open(HKEY_CURRENT_USER, kKey, KEY_READ);
    std::optional<std::vector<BYTE>> kept = key ? key->ReadBinary(kMainWindow) : std::nullopt;
    // Five numbers of four bytes make 20 bytes; any other size is refused, so the copy below fills
    // n exactly.
    if (!kept || kept->size() != kPlaceNumbers * sizeof(std::int32_t))
        return std::nullopt;
    std::int32_t n[kPlaceNumbers];
    std::memcpy(n, kept->data(), sizeof n);
    // A rectangle without width or height is refused, such as left 100 with right 100. Negative
    // positions pass, since a screen left of the primary one has them.
    if (n[2] <= n[0] || n[3] <= n[1])
        return std::nullopt;
    return WindowPlace{.left = n[0], .top = n[1], .right = n[2], .bottom = n[3], .maximized = n[4] != 0};
}

void SetMainWindowPlace(const WindowPlace& place) {
    // The order must match the indexes MainWindowPlace reads; maximized is stored as 0 or 1.
    const std::int32_t n[kPlaceNumbers] = {place.left, place.top, place.right, place.bottom, place.maximized};
    const auto* bytes = reinterpret_cast<const BYTE*>(n);
    try {
        if (std::optional<RegistryKey> key = RegistryKey::Create(HKEY_CURRENT_USER, kKey, KEY_WRITE))
            key->WriteBinary(kMainWindow, std::vector<BYTE>(bytes, bytes + sizeof n));
    } catch (const platform::Exception&) {
    }
}

} // namespace user_options
