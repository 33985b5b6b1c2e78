/*
 * Stores the sync account under one registry key and reads it back. SaveSyncAccount encrypts the
 * password with the Windows data protection functions and LoadSyncAccount reverses that, so both
 * must agree on the value names. SecretBytes owns the buffers those functions allocate.
 */
#include "directory/sync/SyncAccount.h"
#include "directory/settings/Registry.h"
#include "platform/Exception.h"
#include <wincrypt.h>

namespace carddav {
namespace {

// Scrubs what it holds before giving the memory back.
struct SecretBytes {
    // Starts with a null pointer, so the destructor does nothing when the crypt call gave no
    // buffer.
    DATA_BLOB blob{};
    ~SecretBytes() {
        if (blob.pbData) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

const wchar_t kDescription[] = L"VantoroDir sync password";

} // namespace

std::optional<SyncAccount> LoadSyncAccount(const std::string& key) {
    const std::optional<RegistryKey> k = RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ);
    if (!k)
        return std::nullopt;
    SyncAccount account;
    account.url = k->ReadText("Url").value_or("");
    account.user = k->ReadText("User").value_or("");
    // An absent or empty value means no password and is not decrypted.
    if (std::optional<std::vector<BYTE>> sealed = k->ReadBinary("Password"); sealed && !sealed->empty()) {
        DATA_BLOB in{static_cast<DWORD>(sealed->size()), sealed->data()};
        SecretBytes out;
        // Fails instead of showing a prompt; the address and user are still returned then.
        if (CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
            account.password.assign(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
    }
    return account;
}

void SaveSyncAccount(const SyncAccount& account, const std::string& key) {
    std::optional<RegistryKey> k = RegistryKey::Create(HKEY_CURRENT_USER, key, KEY_WRITE);
    if (!k)
        throw platform::Exception("Cannot keep the sync settings in the registry (HKEY_CURRENT_USER\\" + key + ").");
    std::vector<BYTE> sealed;
    if (!account.password.empty()) {
        std::string clear = account.password;
        DATA_BLOB in{static_cast<DWORD>(clear.size()), reinterpret_cast<BYTE*>(clear.data())};
        SecretBytes out;
        const BOOL ok = CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                         &out.blob);
        // Done before the result is tested, so the working copy is wiped on failure too.
        SecureZeroMemory(clear.data(), clear.size());
        if (!ok)
            throw platform::Exception("Cannot encrypt the sync password for this Windows user (error " +
                                      std::to_string(GetLastError()) + ").");
        sealed.assign(out.blob.pbData, out.blob.pbData + out.blob.cbData);
    }
    // Written only after encryption succeeded, so a failure there leaves the earlier values as
    // they were.
    k->WriteText("Url", account.url);
    k->WriteText("User", account.user);
    k->WriteBinary("Password", sealed);
}

} // namespace carddav
