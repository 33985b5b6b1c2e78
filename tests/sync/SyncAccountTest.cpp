#include "directory/settings/Registry.h"
#include "directory/sync/SyncAccount.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace carddav;

namespace {

class SyncAccountTest : public testing::Test {
protected:
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str()); }
    const std::string key = std::string(kSyncAccountKey) + "Test" + std::to_string(GetCurrentProcessId());
};

} // namespace

TEST_F(SyncAccountTest, KeepsThePasswordOnlyEncryptedForThisUser) {
    // Nothing has been saved under this key yet, so loading gives an empty optional rather than an
    // account with empty fields.
    EXPECT_FALSE(LoadSyncAccount(key));
    const SyncAccount account{"https://dav.example.org/user/book/", "ann", "pässwörd-1234"};
    SaveSyncAccount(account, key);

    const std::optional<RegistryKey> raw = RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->ReadText("Url"), account.url);
    EXPECT_EQ(raw->ReadText("User"), account.user);
    // The value exists but is not text; the binary read below finds it.
    EXPECT_FALSE(raw->ReadText("Password"));
    const std::optional<std::vector<BYTE>> sealed = raw->ReadBinary("Password");
    ASSERT_TRUE(sealed);
    const std::string clear = account.password;
    EXPECT_EQ(std::search(sealed->begin(), sealed->end(), clear.begin(), clear.end()), sealed->end())
        << "the password is in the registry in the clear";

    const std::optional<SyncAccount> back = LoadSyncAccount(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url, account.url);
    EXPECT_EQ(back->user, account.user);
    EXPECT_TRUE(back->password == account.password); // not printed on failure

    // An empty password has to replace the stored one, not leave it in place.
    SaveSyncAccount({account.url, account.user, ""}, key);
    EXPECT_TRUE(LoadSyncAccount(key)->password.empty());
}
