#pragma once
#include <optional>
#include <string>

namespace carddav {

// Where and as whom the directory syncs. Kept for the Windows user under HKEY_CURRENT_USER: the password only
// as CryptProtectData made it for that user, so that neither another user nor a copy of the registry reads it.
struct SyncAccount {
    std::string url;      // the address book, or just the server (found by discovery)
    std::string user;
    std::string password; // in memory only while needed
};

inline constexpr const char* kSyncAccountKey = "Software\\ZezadodezeVantoro\\VantoroDir\\Sync";

// Nothing when no account was saved; a password that cannot be decrypted (another user's) reads as empty.
std::optional<SyncAccount> LoadSyncAccount(const std::string& key = kSyncAccountKey);
// Raises platform::Exception when the registry refuses or encryption fails.
void SaveSyncAccount(const SyncAccount& account, const std::string& key = kSyncAccountKey);

} // namespace carddav
