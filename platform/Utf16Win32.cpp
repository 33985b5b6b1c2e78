/*
 * Converts between UTF-8 and UTF-16 with the Windows calls, each way in two passes: the first
 * measures, the second fills.
 */
#include "platform/Utf16.h"
#include <windows.h>

namespace platform {

std::wstring Utf16FromUtf8(std::string_view text) {
    const int size = static_cast<int>(text.size());
    // Given an explicit length, the call counts no terminating zero, so the string holds exactly
    // the text's units; empty text measures 0.
    std::wstring units(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, units.data(), static_cast<int>(units.size()));
    return units;
}

std::string Utf8FromUtf16(std::wstring_view units) {
    const int size = static_cast<int>(units.size());
    std::string text(static_cast<std::size_t>(
                         WideCharToMultiByte(CP_UTF8, 0, units.data(), size, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, units.data(), size, text.data(), static_cast<int>(text.size()), nullptr,
                        nullptr);
    return text;
}

} // namespace platform
