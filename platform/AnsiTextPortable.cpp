#include "platform/AnsiText.h"
#include "platform/Windows1252.h"

namespace platform {

namespace {

constexpr char kDefaultChar = '?';

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string AnsiFromUtf16Le(std::span<const std::uint8_t> units) {
    const std::size_t count = units.size() / 2;
    auto unitAt = [&](std::size_t i) { return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8); };
    std::string text(count, '\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        // A character beyond the basic plane is one character, so it becomes one default character.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(unitAt(i + 1))) {
            text[length++] = kDefaultChar;
            ++i;
        } else {
            text[length++] = platform::Windows1252Byte(unit).value_or(kDefaultChar);
        }
    }
    text.resize(length);
    return text;
}

} // namespace platform
