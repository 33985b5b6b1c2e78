#pragma once
#include <string>
#include <string_view>

// The character substitution that card files carry their fields in. The character at position p
// of CipherAlphabet stands for the one at position p of PlainAlphabet. The directory and the
// card maker must share this pair: a card written with another pair does not read back.
class TLightCrypt {
public:
    // Letters, digits, the blank and every punctuation character that addresses, phone numbers,
    // e-mail and web addresses use: all of printable ASCII but ^ ` { | }.
    static constexpr std::string_view PlainAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]_~";
    static constexpr std::string_view CipherAlphabet =
        "JZ5,u:yE\\#MnPG\"rs0~]xW8VTd>l4e$-2?oa@*w6h<;bp=kXQB%fzI9t_U1jH!KgqFN&(iR'/AYDOL.+m7C) c[vS3";

    // The field text of an enciphered text, of the same length; a character outside
    // CipherAlphabet becomes the character with code 0.
    std::string Decrypt(std::string_view text) const;
    // The inverse, as a card maker writes a field; a character outside PlainAlphabet becomes the
    // character with code 0.
    std::string Encrypt(std::string_view text) const;
};
