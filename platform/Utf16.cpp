/*
 * Turns UTF-16 bytes of either order into UTF-8, building each unit from two single bytes so that
 * alignment does not matter.
 */
#include "platform/Utf16.h"
#include "platform/Utf8.h"

namespace platform {

std::string Utf8FromUtf16Bytes(std::span<const std::uint8_t> bytes, bool bigEndian) {
    const std::size_t count = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        const std::uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600, and both units are consumed.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(text, kUtf8Replacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

} // namespace platform
