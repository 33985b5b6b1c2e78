/*
 * Converts text through the system's code page calls, with UTF-16 as the form in between. Each
 * conversion asks twice: once without a buffer to learn the length, then again to fill a string of
 * exactly that length. Input that is empty, too long for an int or refused by the measuring call
 * gives an empty string.
 */
#include "platform/AnsiText.h"
#include <climits>
#include <windows.h>

namespace platform {

std::string AnsiFromUtf16Le(std::span<const std::uint8_t> units) {
    const std::size_t count = units.size() / 2;
    if (count == 0 || count > INT_MAX)
        return {};
    std::wstring wide(count, L'\0');
    // Built from single bytes, low one first, because the span may not be aligned for wchar_t:
    // 0x41 0x00 gives 'A'.
    for (std::size_t i = 0; i < count; ++i)
        wide[i] = static_cast<wchar_t>(units[2 * i] | units[2 * i + 1] << 8);

    const int wideLength = static_cast<int>(count);
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string text(static_cast<std::size_t>(needed), '\0');
    const int written =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), needed, nullptr, nullptr);
    // A failed second call returns 0, which would otherwise leave a string of null characters.
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

std::string Utf8FromAnsi(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

} // namespace platform
