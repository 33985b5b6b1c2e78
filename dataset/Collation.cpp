#include "dataset/Collation.h"
#include "dataset/SearchFold.h"
#include "platform/SystemSortKey.h"
#include <algorithm>
#include <array>

namespace dataset {
namespace {

// Marks inside words that do not lead the order: apostrophes and hyphens, in their ASCII and typographic
// forms, and the soft hyphen.
constexpr std::array<std::string_view, 7> kIgnorable = {"'", "-", "\xE2\x80\x99", "\xCA\xBC", "\xE2\x80\x90",
                                                        "\xE2\x80\x91", "\xC2\xAD"};

bool MayStartIgnorable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '\'' || c == '-' || byte == 0xE2 || byte == 0xCA || byte == 0xC2;
}

// Appends `text` without the ignorable marks; returns how many there were.
std::size_t AppendWithoutIgnorable(std::string& out, std::string_view text) {
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto mark = !MayStartIgnorable(text[i])
                              ? kIgnorable.end()
                              : std::find_if(kIgnorable.begin(), kIgnorable.end(),
                                             [&](std::string_view m) { return text.substr(i).starts_with(m); });
        if (mark != kIgnorable.end()) {
            ++dropped;
            i += mark->size();
        } else {
            out += text[i++];
        }
    }
    return dropped;
}

void AppendLevelEnd(std::string& out, std::size_t marks) {
    out += '\0';
    out += static_cast<char>(std::min<std::size_t>(marks, 255));
}

} // namespace

void AppendPortableCollationKey(std::string& out, std::string_view utf8) {
    // The levels are apart by a zero byte, which no text holds, so a shorter name sorts before the longer
    // ones it begins. The second level is left empty where it would repeat the first (no accents), which
    // also puts a plain name before its accented forms.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::size_t marks = 0;
        for (char c : utf8) {
            if (c == '\'' || c == '-')
                ++marks;
            else
                out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        out += '\0';
        AppendLevelEnd(out, marks);
        return;
    }
    // Scratch texts kept from value to value save their allocations; keys are made on several threads.
    thread_local std::string folded, cased;
    folded.clear();
    AppendSearchFold(folded, utf8);
    const std::size_t start = out.size();
    const std::size_t marks = AppendWithoutIgnorable(out, folded);
    const std::size_t primary = out.size() - start;
    out += '\0';
    cased.clear();
    AppendWithoutIgnorable(cased, FoldCase(utf8));
    if (std::string_view(cased) != std::string_view(out).substr(start, primary))
        out += cased;
    AppendLevelEnd(out, marks);
}

std::string CollationPrefix(std::string_view typed) {
    // The system's keys end their first level with a byte 1, the portable rule with a byte 0.
    std::string key;
    const char end = platform::AppendSystemSortKey(key, typed) ? '\x01' : '\0';
    if (end == '\0')
        AppendPortableCollationKey(key, typed);
    return key.substr(0, key.find(end));
}

void AppendCollationKey(std::string& out, std::string_view utf8) {
    if (!platform::AppendSystemSortKey(out, utf8))
        AppendPortableCollationKey(out, utf8);
}

} // namespace dataset
