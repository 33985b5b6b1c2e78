#pragma once
#include <cstddef>
#include <cstdint>

namespace dataset {

// CRC-32 (the reflected 0xEDB88320 polynomial of zip and PNG). Feed pieces in order: crc = Crc32(crc, ...),
// starting from 0.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

} // namespace dataset
