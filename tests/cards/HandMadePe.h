#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Bytes laid out by hand, for files no linker would write.
struct ByteImage {
    std::vector<std::uint8_t> bytes;

    explicit ByteImage(std::size_t size = 0) : bytes(size) {}
    void Grow(std::size_t end) {
        if (bytes.size() < end)
            bytes.resize(end);
    }
    void U16(std::size_t at, std::uint32_t value) {
        Grow(at + 2);
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void U32(std::size_t at, std::uint32_t value) {
        U16(at, value & 0xFFFF);
        U16(at + 2, value >> 16);
    }
    // A resource directory header with its two counts, then its entries.
    void Directory(std::size_t at, std::uint32_t named, std::uint32_t numbered) {
        Grow(at + 16);
        U16(at + 12, named);
        U16(at + 14, numbered);
    }
    void Entry(std::size_t directory, std::size_t index, std::uint32_t id, std::uint32_t target) {
        U32(directory + 16 + 8 * index, id);
        U32(directory + 16 + 8 * index + 4, target);
    }
    void DataEntry(std::size_t at, std::uint32_t address, std::uint32_t size) {
        U32(at, address);
        U32(at + 4, size);
        U32(at + 12, 0);
    }
    // A length-prefixed UTF-16 string as in string tables and resource names.
    std::size_t String(std::size_t at, std::u16string_view text) {
        U16(at, static_cast<std::uint32_t>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i)
            U16(at + 2 + 2 * i, text[i]);
        return at + 2 + 2 * text.size();
    }
};

inline constexpr std::uint32_t kSubDirectory = 0x80000000u;
inline constexpr std::uint32_t kSectionAddress = 0x3000;
inline constexpr std::size_t kSectionFileOffset = 0x200;

// A PE file whose one section, named name, holds the given resource section bytes at file
// offset 0x200 and relative virtual address 0x3000.
inline std::vector<std::uint8_t> HandMadePe(const ByteImage& section, const char* name = ".rsrc",
                                            std::uint16_t optionalHeaderSize = 224) {
    ByteImage file(kSectionFileOffset);
    file.bytes[0] = 'M';
    file.bytes[1] = 'Z';
    const std::size_t pe = 0x40;
    file.U32(60, pe);
    file.U32(pe, 0x4550);
    file.U16(pe + 4, 0x14C);
    file.U16(pe + 6, 1);
    file.U16(pe + 20, optionalHeaderSize);
    file.U16(pe + 24, 0x10B);
    const std::size_t header = pe + 24 + optionalHeaderSize;
    std::memcpy(file.bytes.data() + header, name, std::min<std::size_t>(std::strlen(name), 8));
    file.U32(header + 8, static_cast<std::uint32_t>(section.bytes.size()));
    file.U32(header + 12, kSectionAddress);
    file.U32(header + 16, static_cast<std::uint32_t>(section.bytes.size()));
    file.U32(header + 20, kSectionFileOffset);
    file.bytes.insert(file.bytes.end(), section.bytes.begin(), section.bytes.end());
    return file.bytes;
}

// A resource section with one string-table block: type 6, block 876, language 0, and the
// given strings from string 0 on.
inline ByteImage OneBlockSection(const std::vector<std::u16string>& strings) {
    ByteImage s;
    s.Directory(0x00, 0, 1);
    s.Entry(0x00, 0, 6, kSubDirectory | 0x18);
    s.Directory(0x18, 0, 1);
    s.Entry(0x18, 0, 876, kSubDirectory | 0x30);
    s.Directory(0x30, 0, 1);
    s.Entry(0x30, 0, 0, 0x48);
    std::size_t end = 0x58;
    for (std::size_t i = 0; i < 16; ++i)
        end = s.String(end, i < strings.size() ? std::u16string_view(strings[i]) : std::u16string_view());
    s.DataEntry(0x48, kSectionAddress + 0x58, static_cast<std::uint32_t>(end - 0x58));
    return s;
}
