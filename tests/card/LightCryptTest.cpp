#include "card/LightCrypt.h"
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(LightCrypt, AlphabetsCarryWhatAddressesUse) {
    const std::string_view plain = TLightCrypt::PlainAlphabet;
    EXPECT_EQ(std::set<char>(plain.begin(), plain.end()).size(), 90u);
    std::string missing;
    for (char c = 0x20; c < 0x7F; ++c)
        if (plain.find(c) == std::string_view::npos)
            missing += c;
    EXPECT_EQ(missing, "^`{|}");
    EXPECT_NE(TLightCrypt::CipherAlphabet, plain);
}

TEST(LightCrypt, DecryptIsTheInverseOfEncrypt) {
    const TLightCrypt crypt;
    EXPECT_EQ(crypt.Encrypt(TLightCrypt::PlainAlphabet), TLightCrypt::CipherAlphabet);
    EXPECT_EQ(crypt.Decrypt(TLightCrypt::CipherAlphabet), TLightCrypt::PlainAlphabet);
    const std::string text = "Jean Dupont, +1 (212) 555-0100, jean.dupont@example.com";
    EXPECT_NE(crypt.Encrypt(text), text);
    EXPECT_EQ(crypt.Decrypt(crypt.Encrypt(text)), text);
    EXPECT_EQ(crypt.Decrypt(""), "");
}

TEST(LightCrypt, CharactersOutsideTheAlphabetBecomeZero) {
    const TLightCrypt crypt;
    const std::string deciphered = crypt.Decrypt("J\tZ\xe9^");
    ASSERT_EQ(deciphered.size(), 5u);
    EXPECT_EQ(deciphered, std::string("A\0B\0\0", 5));
    EXPECT_EQ(crypt.Encrypt("a|b"), crypt.Encrypt("a") + '\0' + crypt.Encrypt("b"));
}

} // namespace
