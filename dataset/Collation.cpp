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

// Appends `text` without the ignorable marks; returns how many there were.
std::size_t AppendWithoutIgnorable(std::string& out, std::string_view text) {
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto mark = std::find_if(kIgnorable.begin(), kIgnorable.end(),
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

} // namespace

void AppendPortableCollationKey(std::string& out, std::string_view utf8) {
    // The levels are apart by a zero byte, which no text holds, so a shorter name sorts before the longer
    // ones it begins.
    const std::size_t marks = AppendWithoutIgnorable(out, SearchFold(utf8));
    out += '\0';
    AppendWithoutIgnorable(out, FoldCase(utf8));
    out += '\0';
    out += static_cast<char>(std::min<std::size_t>(marks, 255));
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
