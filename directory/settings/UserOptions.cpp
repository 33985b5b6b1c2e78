#include "directory/settings/UserOptions.h"
#include "directory/settings/Registry.h"
#include "platform/Exception.h"

namespace user_options {
namespace {

const char* const kKey = "Software\\ZezadodezeVantoro\\VantoroDir";
const char* const kLastCardFolder = "LastCardFolder";

} // namespace

std::string LastCardFolder() {
    std::optional<RegistryKey> key = RegistryKey::Open(HKEY_CURRENT_USER, kKey, KEY_READ);
    std::optional<std::string> folder = key ? key->ReadText(kLastCardFolder) : std::nullopt;
    return folder.value_or("");
}

void SetLastCardFolder(const std::string& folder) {
    try {
        if (std::optional<RegistryKey> key = RegistryKey::Create(HKEY_CURRENT_USER, kKey, KEY_WRITE))
            key->WriteText(kLastCardFolder, folder);
    } catch (const platform::Exception&) {
    }
}

} // namespace user_options
