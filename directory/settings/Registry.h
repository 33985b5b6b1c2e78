#pragma once
#include "platform/UniqueHandle.h"
#include <windows.h>
#include <optional>
#include <string>
#include <vector>

// One open key of the Windows registry, closed when the object goes. Reads answer nothing when the
// value is missing or not of the asked kind; writes raise an Exception that names the value.
class RegistryKey {
public:
    // The path counts from the root of the hive, with or without a leading backslash.
    static std::optional<RegistryKey> Open(HKEY root, const std::string& path, REGSAM access);
    // Creates the key and any missing keys above it.
    static std::optional<RegistryKey> Create(HKEY root, const std::string& path, REGSAM access);

    // A REG_DWORD of exactly four bytes.
    std::optional<DWORD> ReadDword(const std::string& name) const;
    // REG_SZ or REG_EXPAND_SZ, with or without a terminator, up to the first zero; nothing is expanded.
    std::optional<std::string> ReadText(const std::string& name) const;
    // REG_BINARY of any size.
    std::optional<std::vector<BYTE>> ReadBinary(const std::string& name) const;

    void WriteDword(const std::string& name, DWORD value);
    // Stored as REG_SZ with the characters only, no terminating zero.
    void WriteText(const std::string& name, const std::string& text);
    void WriteBinary(const std::string& name, const std::vector<BYTE>& data);

    // In the registry's enumeration order.
    std::vector<std::string> SubKeyNames() const;
    std::vector<std::string> ValueNames() const;

private:
    explicit RegistryKey(HKEY key) : key_(key) {}
    std::optional<std::vector<BYTE>> query(const std::string& name, DWORD& type) const;
    void write(const std::string& name, DWORD type, const BYTE* data, DWORD size);

    platform::Unique<HKEY, &RegCloseKey> key_;
};
