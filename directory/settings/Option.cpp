/*
 * Reads and writes typed settings by opening the registry key for one call and handing it to a
 * small lambda. The two templates hold the shared part, the opening and the fallback for reads,
 * while each lambda converts one type. The path is built anew from BasePath and Section, so a
 * change to either takes effect with the next call.
 */
#include "directory/settings/Option.h"
#include <cstring>

template <class T, class Read>
T TOption::read(const std::string& name, T fallback, Read value) const noexcept {
    // The function is noexcept, so an exception that got past the catch would end the program. A
    // wrong type does not throw: the lambda answers nullopt, and value_or supplies the fallback.
    try {
        auto key = RegistryKey::Open(HKEY_LOCAL_MACHINE, keyPath(), KEY_READ);
        if (!key)
            return fallback;
        return value(*key, name).value_or(fallback);
    } catch (...) {
        return fallback;
    }
}

// There is no catch here, so an exception from the lambda reaches the caller. KEY_SET_VALUE asks
// for no more rights than storing a value needs.
template <class Write> void TOption::write(bool createKey, Write value) const {
    auto key = createKey ? RegistryKey::Create(HKEY_LOCAL_MACHINE, keyPath(), KEY_SET_VALUE)
                         : RegistryKey::Open(HKEY_LOCAL_MACHINE, keyPath(), KEY_SET_VALUE);
    if (key)
        value(*key);
}

int TOption::ReadIntegerValue(const std::string& name) {
    return read(name, 0, [](const RegistryKey& key, const std::string& value) -> std::optional<int> {
        auto number = key.ReadDword(value);
        if (!number)
            return std::nullopt;
        // A stored 0xFFFFFFFF comes back as -1, the reverse of the cast in WriteIntegerValue.
        return static_cast<int>(*number);
    });
}

std::string TOption::ReadStringValue(const std::string& name) {
    return read(name, std::string(),
                [](const RegistryKey& key, const std::string& value) { return key.ReadText(value); });
}

double TOption::ReadDateTimeValue(const std::string& name) {
    return read(name, 0.0, [](const RegistryKey& key, const std::string& value) -> std::optional<double> {
        auto data = key.ReadBinary(value);
        // The size must be exact, because the copy below fills the whole double from these bytes.
        if (!data || data->size() != sizeof(double))
            return std::nullopt;
        double moment = 0;
        std::memcpy(&moment, data->data(), sizeof moment);
        return moment;
    });
}

bool TOption::ReadBoolValue(const std::string& name) {
    return read(name, false, [](const RegistryKey& key, const std::string& value) -> std::optional<bool> {
        auto number = key.ReadDword(value);
        if (!number)
            return std::nullopt;
        return *number != 0;
    });
}

void TOption::WriteIntegerValue(const std::string& name, int value) {
    write(false, [&](RegistryKey& key) { key.WriteDword(name, static_cast<DWORD>(value)); });
}

void TOption::WriteStringValue(const std::string& name, const std::string& value) {
    write(true, [&](RegistryKey& key) { key.WriteText(name, value); });
}

void TOption::WriteDateTimeValue(const std::string& name, double value) {
    std::vector<BYTE> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    write(true, [&](RegistryKey& key) { key.WriteBinary(name, data); });
}

void TOption::WriteBoolValue(const std::string& name, bool value) {
    write(true, [&](RegistryKey& key) { key.WriteDword(name, value ? 1 : 0); });
}

// Create also opens a key that exists. Unlike the single reads, an error during the listing passes
// to the caller.
void TOption::ListNames() {
    auto key = RegistryKey::Create(HKEY_LOCAL_MACHINE, keyPath(), KEY_READ);
    if (!key)
        return;
    KeyNames = key->SubKeyNames();
    ValueNames = key->ValueNames();
}
