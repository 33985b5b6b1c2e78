#include "dataset/Record.h"
#include <bit>
#include <cstdint>
#include <cstring>

namespace dataset {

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

std::size_t PackedSize(const std::vector<std::string>& values) {
    std::size_t size = 0;
    for (const std::string& v : values)
        size += 2 + v.size();
    return size;
}

char* PackInto(char* p, const std::vector<std::string>& values) {
    for (const std::string& v : values) {
        p[0] = static_cast<char>(v.size() & 0xFF);
        p[1] = static_cast<char>(v.size() >> 8);
        std::memcpy(p + 2, v.data(), v.size());
        p += 2 + v.size();
    }
    return p;
}

std::unique_ptr<char[]> PackRecord(const std::vector<std::string>& values) {
    auto record = std::make_unique_for_overwrite<char[]>(PackedSize(values));
    PackInto(record.get(), values);
    return record;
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

double DecodeDate(std::string_view raw) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kDateBytes; ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(raw[i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace dataset
