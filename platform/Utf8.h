#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// UTF-8, the programs' text everywhere: in the windows (the programs declare it as their code page), in the
// table file and in the card texts. A character is one Unicode code point.
namespace platform {

constexpr int kUtf8CodePage = 65001;
constexpr int kWesternCodePage = 1252;
// What stands for a character that cannot be: U+FFFD.
constexpr char32_t kUtf8Replacement = 0xFFFD;

// Characters of a valid UTF-8 text; in any other text a byte that starts no valid sequence counts as one.
std::size_t Utf8Length(std::string_view text);
bool IsValidUtf8(std::string_view text);
// The characters of a valid UTF-8 text, nothing for any other: both checks in one pass.
std::optional<std::size_t> ValidUtf8Length(std::string_view text);
// The text with every byte that starts no valid sequence (a stray continuation byte, a cut or overlong
// sequence, a surrogate, a value beyond U+10FFFF) replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// The longest start of a valid text that holds at most `characters` characters and `bytes` bytes: a cut
// never splits a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters, std::size_t bytes);
// The longest start of `utf8` of at most `maxBytes` bytes that ends between two characters.
std::size_t CharacterBoundaryAtOrBefore(std::string_view utf8, std::size_t maxBytes);

// One character of UTF-8 text: its code point and the bytes that spell it.
struct Utf8Char {
    char32_t code;
    std::string_view spelling;
};
// The character that starts at text[at], or nothing when the bytes there start no valid sequence.
std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at);

// Calls each(Utf8Char) for the characters of a text in order, skipping every byte that starts no valid sequence.
template <class Each> void ForEachUtf8Char(std::string_view text, Each&& each) {
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<Utf8Char> c = Utf8CharAt(text, at);
        if (!c) {
            ++at;
            continue;
        }
        at += c->spelling.size();
        each(*c);
    }
}

// Appends one code point; a surrogate or a value beyond U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// Windows-1252 text; the five bytes the code page leaves unassigned stand for the C1 controls of the same
// number, as the Windows conversion has them.
std::string Utf8FromWestern(std::string_view text);

} // namespace platform
