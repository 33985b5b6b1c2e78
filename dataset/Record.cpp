/*
 * Converts between lists of field values and one packed byte buffer, and between doubles and their
 * eight stored bytes. Packing first adds up the size, then writes each length and value into a
 * buffer of that size. Nothing marks where a record ends, so readers walk from field to field and
 * depend on the caller's field count.
 */
#include "dataset/Record.h"
#include <bit>
#include <cstdint>
#include <cstring>

namespace dataset {

// Steps over the earlier fields by their lengths: in 02 00 41 42 01 00 43, field 1 starts 4 bytes
// on and gives the single byte 43. The view points into the record and must not outlive it.
std::string_view PackedValue(const char* record, int field) {
    for (int i = 0; i < field; ++i)
        record += 2 + LoadLe16(record);
    return {record + 2, LoadLe16(record)};
}

std::size_t PackedSize(const char* record, int fieldCount) {
    const char* p = record;
    for (int i = 0; i < fieldCount; ++i)
        p += 2 + LoadLe16(p);
    return static_cast<std::size_t>(p - record);
}

namespace {

template <typename Values> std::size_t SizeOfValues(const Values& values) {
    std::size_t size = 0;
    for (const auto& v : values)
        size += 2 + v.size();
    return size;
}

template <typename Values> char* PackValues(char* p, const Values& values) {
    for (const auto& v : values) {
        // Low byte first, so 300 is stored as 2C 01; the two bytes hold sizes up to 65535.
        p[0] = static_cast<char>(v.size() & 0xFF);
        p[1] = static_cast<char>(v.size() >> 8);
        if (!v.empty()) // an empty view may point nowhere
            std::memcpy(p + 2, v.data(), v.size());
        p += 2 + v.size();
    }
    return p;
}

template <typename Values> std::unique_ptr<char[]> PackNew(const Values& values) {
    // The buffer starts uninitialised, as PackValues writes every byte of it.
    auto record = std::make_unique_for_overwrite<char[]>(SizeOfValues(values));
    PackValues(record.get(), values);
    return record;
}

} // namespace

std::size_t PackedSize(const std::vector<std::string>& values) {
    return SizeOfValues(values);
}

char* PackInto(char* p, const std::vector<std::string>& values) {
    return PackValues(p, values);
}

std::unique_ptr<char[]> PackRecord(const std::vector<std::string>& values) {
    return PackNew(values);
}

std::unique_ptr<char[]> PackRecord(const std::vector<std::string_view>& values) {
    return PackNew(values);
}

std::vector<std::string> UnpackRecord(const char* record, int fieldCount) {
    std::vector<std::string> values(static_cast<std::size_t>(fieldCount));
    for (std::string& v : values) {
        const unsigned n = LoadLe16(record);
        v.assign(record + 2, n);
        record += 2 + n;
    }
    return values;
}

std::string EncodeDate(double value) {
    // -0.0 equals 0.0 but its bits sort below it: one zero keeps every order and search agreeing.
    const auto bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    std::string raw(kDateBytes, '\0');
    for (std::size_t i = 0; i < kDateBytes; ++i)
        raw[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return raw;
}

// Reads eight bytes whatever the view's size, so a null date, stored empty, must be handled before
// the call.
double DecodeDate(std::string_view raw) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kDateBytes; ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(raw[i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace dataset
