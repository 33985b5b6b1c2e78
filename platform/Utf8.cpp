#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include <array>
#include <cstring>

// UTF-8 read and checked; what only writes it is in Utf8Encode.cpp.
namespace platform {
namespace {

// Bytes of the valid sequence at the start of `text`, 0 when none starts there.
std::size_t SequenceAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte, narrowed against overlong forms
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else
        return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Bytes of the run of ASCII that `text` starts with, looked at eight at a time: most texts are all ASCII.
std::size_t AsciiRun(std::string_view text) {
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// The characters of `text`. A byte that starts no valid sequence ends the count with nothing when `strict`,
// else counts as one character.
std::optional<std::size_t> CountCharacters(std::string_view text, bool strict) {
    std::size_t characters = 0;
    while (!text.empty()) {
        const std::size_t ascii = AsciiRun(text);
        characters += ascii;
        text.remove_prefix(ascii);
        if (text.empty())
            break;
        const std::size_t n = SequenceAt(text);
        if (n == 0 && strict)
            return std::nullopt;
        text.remove_prefix(n ? n : 1);
        ++characters;
    }
    return characters;
}

} // namespace

std::size_t Utf8Length(std::string_view text) {
    return *CountCharacters(text, false);
}

std::optional<std::size_t> ValidUtf8Length(std::string_view text) {
    return CountCharacters(text, true);
}

bool IsValidUtf8(std::string_view text) {
    return ValidUtf8Length(text).has_value();
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = SequenceAt(text);
        if (n == 0)
            AppendUtf8(out, kUtf8Replacement);
        else
            out.append(text.substr(0, n));
        text.remove_prefix(n ? n : 1);
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t characters, std::size_t bytes) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < characters && end < text.size(); ++i) {
        std::size_t n = SequenceAt(text.substr(end));
        if (n == 0)
            n = 1;
        if (end + n > bytes)
            break;
        end += n;
    }
    return text.substr(0, end);
}

std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    const std::size_t length = rest.empty() ? 0 : SequenceAt(rest);
    if (length == 0)
        return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    char32_t code = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (byte(i) & 0x3F);
    return Utf8Char{code, rest.substr(0, length)};
}

std::string Utf8FromWestern(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, Windows1252Char(static_cast<unsigned char>(c)));
    return out;
}

} // namespace platform
