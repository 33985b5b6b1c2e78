#include "card/LightCrypt.h"
#include <array>

namespace {

using Table = std::array<char, 256>;

constexpr unsigned char Code(char c) {
    return static_cast<unsigned char>(c);
}

// Maps every byte of from to the byte at the same position of to, and all others to 0.
constexpr Table Substitution(std::string_view from, std::string_view to) {
    Table table{};
    for (std::size_t i = 0; i < from.size(); ++i)
        table[Code(from[i])] = to[i];
    return table;
}

// The alphabets must be two orders of the same 90 distinct printable characters, or a card
// would not read back as it was written.
constexpr bool IsPermutationOfPrintables(std::string_view plain, std::string_view cipher) {
    if (plain.size() != 90 || cipher.size() != 90)
        return false;
    std::array<int, 256> seen{};
    for (char c : plain) {
        if (Code(c) < 0x20 || Code(c) > 0x7E || seen[Code(c)]++ != 0)
            return false;
    }
    for (char c : cipher) {
        if (seen[Code(c)]-- != 1)
            return false;
    }
    return true;
}

static_assert(IsPermutationOfPrintables(TLightCrypt::PlainAlphabet, TLightCrypt::CipherAlphabet));

constexpr Table kDecipher = Substitution(TLightCrypt::CipherAlphabet, TLightCrypt::PlainAlphabet);
constexpr Table kEncipher = Substitution(TLightCrypt::PlainAlphabet, TLightCrypt::CipherAlphabet);

std::string Substitute(const Table& table, std::string_view text) {
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = table[Code(text[i])];
    return result;
}

} // namespace

std::string TLightCrypt::Decrypt(std::string_view text) const {
    return Substitute(kDecipher, text);
}

std::string TLightCrypt::Encrypt(std::string_view text) const {
    return Substitute(kEncipher, text);
}
