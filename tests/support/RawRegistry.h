#pragma once
#include <windows.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The registry under HKEY_LOCAL_MACHINE through the wide calls, past the classes under test, so that a
// test can plant values of any form and see byte for byte what was stored. Texts are kept in UTF-16.
namespace raw {

struct Value {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const Value&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Value& value);

// UTF-8 text in the registry's own form (UTF-16); terminated adds the zero character.
std::vector<BYTE> utf16(std::string_view text, bool terminated = false);
// Registry text back in UTF-8, up to its first zero character.
std::string utf8(const std::vector<BYTE>& data);
std::vector<BYTE> dword(DWORD value);
Value text(std::string_view characters);

bool keyExists(const std::string& path);
void deleteTree(const std::string& path);
void set(const std::string& path, const std::string& name, DWORD type, const std::vector<BYTE>& data);
std::optional<Value> get(const std::string& path, const std::string& name);
// Everyone may read the key and no one may change it, as for a user without administrator rights.
void makeReadOnly(const std::string& path);

} // namespace raw
