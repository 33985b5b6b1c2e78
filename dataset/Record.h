#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// A record packed the way the table file stores it, so a loaded file needs no copy: for each field in order a
// 16-bit little-endian length, then that many bytes. A string holds its characters; a date-time holds nothing
// when null, else the 8 bytes of a little-endian IEEE double.
constexpr std::size_t kMaxValueBytes = 65535;
constexpr std::size_t kDateBytes = 8;

// The bytes of field `field` of a packed record.
std::string_view PackedValue(const char* record, int field);
// Bytes a packed record of `fieldCount` fields takes.
std::size_t PackedSize(const char* record, int fieldCount);
// Packs raw values of at most kMaxValueBytes each, into a new buffer or at `p` (PackedSize(values) bytes
// there; returns the end).
std::unique_ptr<char[]> PackRecord(const std::vector<std::string>& values);
std::unique_ptr<char[]> PackRecord(const std::vector<std::string_view>& values);
std::size_t PackedSize(const std::vector<std::string>& values);
char* PackInto(char* p, const std::vector<std::string>& values);
std::vector<std::string> UnpackRecord(const char* record, int fieldCount);

// A date-time as a record holds it; -0.0 is held as 0.0.
std::string EncodeDate(double value);
double DecodeDate(std::string_view raw);
// The values a date-time field can hold: 1/1/100 up to the end of 12/31/9999.
inline bool DateInRange(double value) {
    return value >= -657434.0 && value < 2958466.0;
}

inline unsigned LoadLe16(const char* p) {
    return unsigned(static_cast<unsigned char>(p[0])) | unsigned(static_cast<unsigned char>(p[1])) << 8;
}

} // namespace dataset
