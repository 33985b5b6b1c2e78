#pragma once
#include <cstddef>
#include <cstdint>

namespace dataset {

// CRC-32 (the reflected 0xEDB88320 polynomial of zip and PNG). Feed pieces in order: crc = Crc32(crc, ...),
// starting from 0.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

// The CRC of two pieces one after the other, from the CRC of each and the second one's length.
std::uint32_t Crc32Joined(std::uint32_t first, std::uint32_t second, std::size_t secondSize);

// Crc32(0, data, size), its slices computed on several threads at once.
std::uint32_t Crc32InSlices(const void* data, std::size_t size);

} // namespace dataset
