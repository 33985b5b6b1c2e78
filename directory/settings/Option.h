#pragma once
#include "directory/settings/Registry.h"
#include <string>
#include <vector>

// Single named values of one key under HKEY_LOCAL_MACHINE. Every call opens the key and closes it again,
// so no handle is held between calls. Reads never raise: a key or value that is missing, of another
// kind or unreadable gives 0, an empty text or false. Writes raise an Exception naming the value when
// the registry refuses them after the key opened; a key that does not open makes them do nothing.
class TOption {
public:
    TOption() = default;
    virtual ~TOption() = default;

    // Below the hive, with a leading and a trailing backslash; Section is appended to it.
    std::string BasePath = "\\SOFTWARE\\Quorvel\\";
    std::string Section;
    // Filled by ListNames.
    std::vector<std::string> KeyNames;
    std::vector<std::string> ValueNames;

    virtual int ReadIntegerValue(const std::string& name);
    virtual std::string ReadStringValue(const std::string& name);
    // Days since 1899-12-30, stored as the eight bytes of the double.
    virtual double ReadDateTimeValue(const std::string& name);
    // True for any stored number other than 0.
    virtual bool ReadBoolValue(const std::string& name);
    // The one write that does not create a missing key.
    virtual void WriteIntegerValue(const std::string& name, int value);
    virtual void WriteStringValue(const std::string& name, const std::string& value);
    virtual void WriteDateTimeValue(const std::string& name, double value);
    virtual void WriteBoolValue(const std::string& name, bool value);
    // Refills KeyNames and ValueNames from the key, creating it if missing; both stay when it does not open.
    virtual void ListNames();

private:
    std::string keyPath() const { return BasePath + Section; }
    // Reads ask only for read access, so a user who may not write still gets the stored settings.
    template <class T, class Read> T read(const std::string& name, T fallback, Read value) const noexcept;
    template <class Write> void write(bool createKey, Write value) const;
};
