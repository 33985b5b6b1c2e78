#pragma once
#include <cstdint>

// Layout of a resource directory in a PE file; offsets are in bytes, values little-endian.
namespace resfmt {

// Directory: 16 bytes of header, then its entries, those identified by name first.
inline constexpr std::uint64_t kDirectoryHeaderSize = 16;
inline constexpr std::uint64_t kNamedCountOffset = 12;
inline constexpr std::uint64_t kNumberedCountOffset = 14;

// Entry: an identifier, then the target.
inline constexpr std::uint64_t kEntrySize = 8;
inline constexpr std::uint64_t kTargetOffset = 4;

// In an identifier: a name's offset follows. In a target: a sub-directory's offset follows.
inline constexpr std::uint32_t kHighBit = 0x80000000u;
inline constexpr std::uint32_t kOffsetMask = 0x7FFFFFFFu;

// Data entry: the data's relative virtual address and its size.
inline constexpr std::uint64_t kDataSizeOffset = 4;

// Type, name and language: a walk never goes deeper than this.
inline constexpr int kLanguageLevel = 2;

} // namespace resfmt
