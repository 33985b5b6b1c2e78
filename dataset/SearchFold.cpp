#include "dataset/SearchFold.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace dataset {
namespace {

struct FoldEntry {
    char32_t from;
    const char* to;
};
#include "SearchFoldTables.inc"

// One code point and its length in bytes; a byte that starts no valid sequence is a length of 1 and no
// code point.
struct Decoded {
    char32_t cp;
    std::size_t length;
    bool valid;
};

Decoded Decode(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > s.size())
        return {0, 1, false};
    // The mask strips the length marker from the lead byte: for C3 A9, C3 & 1F is 3, and the six
    // low bits of A9 then make it E9.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((b(k) & 0xC0) != 0x80)
            return {0, 1, false};
        cp = cp << 6 | (b(k) & 0x3F);
    }
    // Turns down forms longer than the code point needs, values past the Unicode range and
    // surrogates, which are not characters.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 1, false};
    return {cp, length, true};
}

// Bytes are read a machine word at a time: eight in a 64-bit build, four in a 32-bit one, where arithmetic on
// 64 bits takes two steps and the registers run short.
using Word = std::uintptr_t;
constexpr std::size_t kWordBytes = sizeof(Word);
constexpr Word kEachByte = ~Word(0) / 0xFF;
constexpr Word kHighBits = 0x80 * kEachByte;

Word LoadWord(const char* p) {
    Word x;
    std::memcpy(&x, p, kWordBytes);
    return x;
}

// A word of ASCII bytes with their capitals made small: a byte's top bit tells, after an addition that cannot
// carry into the next byte, whether it lies in 'A'..'Z'.
Word LowerAsciiWord(Word x) {
    const Word atLeastA = x + (0x80 - 'A') * kEachByte;
    const Word beyondZ = x + (0x7F - 'Z') * kEachByte;
    return x | ((atLeastA & ~beyondZ & kHighBits) >> 2);
}

// Binary search, so the table must ascend by code point; null means the character has no entry.
template <std::size_t N> const char* Lookup(const FoldEntry (&table)[N], char32_t cp) {
    const FoldEntry* end = table + N;
    const FoldEntry* found =
        std::lower_bound(table, end, cp, [](const FoldEntry& e, char32_t c) { return e.from < c; });
    return found != end && found->from == cp ? found->to : nullptr;
}

template <std::size_t N> void AppendFolded(std::string& out, std::string_view utf8, const FoldEntry (&table)[N]) {
    for (std::size_t i = 0; i < utf8.size();) {
        // Runs of ASCII, most of any address book, a word at a time.
        std::size_t end = i;
        while (end + kWordBytes <= utf8.size() && !(LoadWord(utf8.data() + end) & kHighBits))
            end += kWordBytes;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
            ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.append(utf8.data() + i, end - i);
            char* to = out.data() + at;
            char* const last = out.data() + out.size();
            for (; to + kWordBytes <= last; to += kWordBytes) {
                const Word lowered = LowerAsciiWord(LoadWord(to));
                std::memcpy(to, &lowered, kWordBytes);
            }
            for (; to < last; ++to)
                if (*to >= 'A' && *to <= 'Z')
                    *to = static_cast<char>(*to - 'A' + 'a');
            i = end;
            continue;
        }
        const Decoded d = Decode(utf8, i);
        const char* folded = d.valid ? Lookup(table, d.cp) : nullptr;
        if (folded)
            out += folded;
        else
            out.append(utf8.substr(i, d.length));
        i += d.length;
    }
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + kWordBytes <= text.size(); i += kWordBytes)
        if (LoadWord(text.data() + i) & kHighBits)
            return false;
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

std::size_t FindAsciiFolded(std::string_view text, std::string_view word, std::size_t from) {
    if (word.empty())
        return from <= text.size() ? from : std::string_view::npos;
    if (text.size() < word.size())
        return std::string_view::npos;
    const std::size_t lastStart = text.size() - word.size();
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t k = 0; k < word.size(); ++k)
            if (LowerAscii(text[at + k]) != word[k])
                return false;
        return true;
    };
    std::size_t i = from;
    const auto first = static_cast<unsigned char>(word[0]);
    if (first < 0x80) {
        static_assert(std::endian::native == std::endian::little, "a byte's place is read from the low end");
        // A word's places at a time: those whose byte, and the next when the word's second is ASCII too,
        // equal the word's after making capitals small (top bits dropped, so that no addition carries; each
        // place found is then compared whole).
        const auto placesOf = [&](std::size_t at, unsigned char wanted) {
            const Word x = LowerAsciiWord(LoadWord(text.data() + at) & ~kHighBits) ^ (wanted * kEachByte);
            return (x - kEachByte) & ~x & kHighBits;
        };
        const auto second = static_cast<unsigned char>(word.size() > 1 ? word[1] : 0);
        const bool pairs = word.size() > 1 && second < 0x80;
        for (; i + kWordBytes <= lastStart + 1; i += kWordBytes) {
            Word places = placesOf(i, first);
            if (pairs && places)
                places &= placesOf(i + 1, second);
            for (; places; places &= places - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(places)) / 8;
                if (matchesAt(at))
                    return at;
            }
        }
    }
    for (; i <= lastStart; ++i)
        if (matchesAt(i))
            return i;
    return std::string_view::npos;
}

void AppendSearchFold(std::string& out, std::string_view utf8) {
    AppendFolded(out, utf8, kSearchFold);
}

std::string SearchFold(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendSearchFold(out, utf8);
    return out;
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendFolded(out, utf8, kCaseFold);
    return out;
}

} // namespace dataset
