/*
 * Wraps the registry's ANSI calls in an object that owns one open key. Open and Create trim the
 * path and build the object only around a key that opened. Typed reads share query, which fetches
 * the raw bytes and their type, and then check that type themselves. Typed writes share write,
 * which turns a refusal into an exception carrying the system's message. Key and value names are
 * listed by one common loop.
 */
#include "directory/settings/Registry.h"
#include "platform/Exception.h"
#include <cstring>

namespace {

// The registry calls take a path below the root without the backslashes at either end.
std::string subKey(const std::string& path) {
    std::size_t first = path.find_first_not_of('\\');
    if (first == std::string::npos)
        return {};
    return path.substr(first, path.find_last_not_of('\\') + 1 - first);
}

std::string systemMessage(LSTATUS status) {
    // With ALLOCATE_BUFFER the call stores the address of its own buffer here, hence the cast of
    // &text. If it fails, the pointer stays null, which LocalFree accepts, and the number is used
    // as the message.
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(status), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(status);
    LocalFree(text);
    // System messages end in a line break, which would split the sentence they are put into.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Calls next(index, buffer, &length) from index 0 until the registry has no more names.
template <class Next> std::vector<std::string> enumerate(DWORD longest, const char* what, Next next) {
    std::vector<std::string> names;
    // One more than the longest name, for the terminating zero.
    std::vector<char> name(longest + 1);
    for (DWORD index = 0;; ++index) {
        // Set again in each round, because the call replaces the buffer size with the length of
        // the name it found, without the terminator.
        DWORD length = static_cast<DWORD>(name.size());
        LSTATUS status = next(index, name.data(), &length);
        if (status == ERROR_NO_MORE_ITEMS)
            return names;
        if (status != ERROR_SUCCESS)
            throw platform::Exception(std::string("Cannot list the registry ") + what + ": " + systemMessage(status));
        names.emplace_back(name.data(), length);
    }
}

} // namespace

std::optional<RegistryKey> RegistryKey::Open(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey(path).c_str(), 0, access, &key) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryKey(key);
}

// Opens the key if it exists already, and does not tell the caller which of the two happened. A
// new key is non-volatile, so it outlasts a restart.
std::optional<RegistryKey> RegistryKey::Create(HKEY root, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, subKey(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryKey(key);
}

std::optional<std::vector<BYTE>> RegistryKey::query(const std::string& name, DWORD& type) const {
    DWORD size = 0;
    // Without a buffer the call only reports the type and the size needed.
    if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> data;
    // This starting value makes the loop run at least once.
    LSTATUS status = ERROR_MORE_DATA;
    // The value may grow between the calls; then ask again with the size it has now.
    while (status == ERROR_MORE_DATA) {
        data.resize(size);
        status = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, data.data(), &size);
    }
    // Also reached when the value was deleted between the two calls.
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // The value may have shrunk since its size was asked, so the buffer is cut to the bytes really
    // delivered.
    data.resize(size);
    return data;
}

std::optional<DWORD> RegistryKey::ReadDword(const std::string& name) const {
    DWORD type = 0;
    auto data = query(name, type);
    // The registry does not enforce four bytes for a REG_DWORD, so the size is checked before the
    // copy.
    if (!data || type != REG_DWORD || data->size() != sizeof(DWORD))
        return std::nullopt;
    DWORD value = 0;
    std::memcpy(&value, data->data(), sizeof value);
    return value;
}

std::optional<std::string> RegistryKey::ReadText(const std::string& name) const {
    DWORD type = 0;
    auto data = query(name, type);
    if (!data || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    std::string text(data->begin(), data->end());
    // Without a zero, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

std::optional<std::vector<BYTE>> RegistryKey::ReadBinary(const std::string& name) const {
    DWORD type = 0;
    auto data = query(name, type);
    if (!data || type != REG_BINARY)
        return std::nullopt;
    return data;
}

void RegistryKey::write(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
    LSTATUS status = RegSetValueExA(key_.Get(), name.c_str(), 0, type, data, size);
    if (status != ERROR_SUCCESS)
        throw platform::Exception("Cannot write the registry value \"" + name + "\": " + systemMessage(status));
}

void RegistryKey::WriteDword(const std::string& name, DWORD value) {
    write(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void RegistryKey::WriteText(const std::string& name, const std::string& text) {
    // The registry adds a terminator to REG_SZ data when the byte after the data is zero;
    // a non-zero byte there keeps the stored data to the characters alone.
    std::vector<BYTE> data(text.begin(), text.end());
    // The extra byte is in the buffer but not in the size passed on: for "AB" the buffer has 3
    // bytes and the size is 2. It also gives an empty text a valid pointer.
    data.push_back(1);
    write(name, REG_SZ, data.data(), static_cast<DWORD>(text.size()));
}

void RegistryKey::WriteBinary(const std::string& name, const std::vector<BYTE>& data) {
    write(name, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
    // The longest key name the registry allows is 255 characters.
    return enumerate(255, "keys", [this](DWORD index, char* name, DWORD* length) {
        return RegEnumKeyExA(key_.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

// The key's default value, when set, appears as an empty name.
std::vector<std::string> RegistryKey::ValueNames() const {
    // The longest value name the registry allows is 16383 characters.
    return enumerate(16383, "values", [this](DWORD index, char* name, DWORD* length) {
        return RegEnumValueA(key_.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}
