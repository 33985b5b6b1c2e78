/*
 * Converts UTF-8 names and texts to UTF-16, then hands them to the wide registry calls, with value
 * data passed as plain bytes. Functions that change the registry throw through `check` when a call
 * fails, while the two that only look answer false or nullopt for any failure, a refused access as
 * much as a missing key. Each function opens its own key and closes it before it can throw.
 */
#include "tests/support/RawRegistry.h"
#include <sddl.h>
#include <iomanip>
#include <stdexcept>

namespace raw {
namespace {

// UTF-8, whatever the process's code page, so a test states exactly what the registry holds.
std::wstring wide(std::string_view text) {
    // One unit per byte is always room enough: two bytes of UTF-8 make one unit, four make two.
    // Empty text makes the call return 0, which leaves an empty string.
    std::wstring units(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(),
                                      static_cast<int>(units.size()));
    units.resize(static_cast<std::size_t>(n));
    return units;
}

void check(LSTATUS status, const char* what) {
    if (status != ERROR_SUCCESS)
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(status));
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Value& value) {
    out << "type " << value.type << ", bytes" << std::hex;
    for (BYTE b : value.data)
        out << ' ' << std::setw(2) << std::setfill('0') << int{b};
    return out << std::dec;
}

std::vector<BYTE> utf16(std::string_view text, bool terminated) {
    std::vector<BYTE> bytes;
    // Low byte first, as the registry holds it: U+00E9 becomes E9 00.
    for (wchar_t unit : wide(text)) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::string utf8(const std::vector<BYTE>& data) {
    std::wstring units;
    // A unit ends the text only if both its bytes are zero, so the 00 in 41 00 does not. An odd
    // last byte is left out.
    for (std::size_t b = 0; b + 1 < data.size() && (data[b] || data[b + 1]); b += 2)
        units += static_cast<wchar_t>(data[b] | data[b + 1] << 8);
    // A unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two units.
    std::string text(units.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), text.data(),
                                      static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::vector<BYTE> dword(DWORD value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    return {bytes, bytes + sizeof value};
}

Value text(std::string_view characters) {
    // Without a terminator, so it compares unequal to the same text stored with one.
    return {REG_SZ, utf16(characters)};
}

bool keyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void deleteTree(const std::string& path) {
    LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, wide(path).c_str());
    // A missing key is no failure, so a test can clean up whether or not it made the key.
    if (status != ERROR_FILE_NOT_FOUND)
        check(status, "RegDeleteTreeW");
    if (keyExists(path))
        check(RegDeleteKeyW(HKEY_LOCAL_MACHINE, wide(path).c_str()), "RegDeleteKeyW");
}

void set(const std::string& path, const std::string& name, DWORD type, const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr),
          "RegCreateKeyExW");
    // Wine stores a string's terminator that it finds in memory right after the data, so the data is written
    // from a buffer that goes on with other bytes: what is stored depends on the data alone.
    std::vector<BYTE> buffer = data;
    buffer.insert(buffer.end(), {0xFF, 0xFF});
    // The length is that of `data`, so the two added bytes are never stored.
    LSTATUS status =
        RegSetValueExW(key, wide(name).c_str(), 0, type, buffer.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    check(status, "RegSetValueExW");
}

std::optional<Value> get(const std::string& path, const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Value value{};
    DWORD size = 0;
    // Asked first without a buffer, for the size alone; the second call then fetches the bytes.
    LSTATUS status = RegQueryValueExW(key, wide(name).c_str(), nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(key, wide(name).c_str(), nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void makeReadOnly(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A protected access list, so nothing is inherited from the parent key; its one entry grants
    // Everyone read access, and what is not granted is refused.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        throw std::runtime_error("ConvertStringSecurityDescriptorToSecurityDescriptorW failed");
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path).c_str(), 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
        status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(key);
    }
    // The descriptor was allocated by the conversion and is ours to free, before `check` can
    // throw.
    LocalFree(descriptor);
    check(status, "RegSetKeySecurity");
}

} // namespace raw
