#pragma once
#include "directory/cards/ExeError.h"
#include <cstdint>
#include <span>

// Reads out of bytes taken from a file that may be hostile: every offset and length is checked
// in 64 bits before anything is read, and a read that would leave the bytes raises EExeError
// with the given message instead.
namespace checked {

using Bytes = std::span<const std::uint8_t>;

inline Bytes Slice(Bytes bytes, std::uint64_t offset, std::uint64_t length, const char* failure) {
    if (offset > bytes.size() || length > bytes.size() - offset)
        throw EExeError(failure);
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

inline std::uint16_t U16(Bytes bytes, std::uint64_t offset, const char* failure) {
    const Bytes b = Slice(bytes, offset, 2, failure);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t U32(Bytes bytes, std::uint64_t offset, const char* failure) {
    const Bytes b = Slice(bytes, offset, 4, failure);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

} // namespace checked
