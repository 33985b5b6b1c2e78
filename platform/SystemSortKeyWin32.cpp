/*
 * Builds sort keys with LCMapStringEx: the text is converted to UTF-16, the key is measured, then
 * written straight onto the end of the caller's string.
 */
#include "platform/SystemSortKey.h"
#include <climits>
#include <windows.h>

namespace platform {

bool AppendSystemSortKey(std::string& out, std::string_view utf8) {
    if (utf8.size() > INT_MAX / 4)
        return false;
    const int length = static_cast<int>(utf8.size());
    // UTF-16 never needs more units than UTF-8 has bytes, so this is long enough.
    std::wstring wide(utf8.size(), L'\0');
    const int units = length == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), length);
    if (length > 0 && units <= 0)
        return false;
    const DWORD flags = LCMAP_SORTKEY | LINGUISTIC_IGNORECASE;
    // For sort keys the lengths are counted in bytes, not wide characters, hence the cast of the
    // output pointer below.
    const int needed =
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), units, nullptr, 0, nullptr, nullptr, 0);
    if (needed <= 0)
        return false;
    // Keeps the old length, to which `out` returns if the second call fails.
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(needed));
    const int written = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), units,
                                      reinterpret_cast<LPWSTR>(out.data() + at), needed, nullptr, nullptr, 0);
    // The key ends in a zero byte, which orders nothing.
    out.resize(at + static_cast<std::size_t>(written > 0 ? written - 1 : 0));
    return written > 0;
}

bool SortKeysScaleAcrossThreads() {
    return false;
}

} // namespace platform
