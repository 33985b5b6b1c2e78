#include "dataset/Crc32.h"
#include "platform/Parallel.h"
#include <array>
#include <vector>

namespace dataset {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// The product of two polynomials modulo the CRC's, in its reflected form (the top bit is x^0).
std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

// x to the power of 8 * `bytes`, modulo the CRC's polynomial: what appending that many zero bytes does.
std::uint32_t ZeroBytesPower(std::size_t bytes) {
    std::uint32_t power = 1u << 31;      // x^0
    std::uint32_t square = 1u << (31 - 8); // x^8
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1)
            power = Multiply(power, square);
        square = Multiply(square, square);
    }
    return power;
}

// Eight tables so the loop takes eight bytes per step: a table file of a million contacts is checked while it
// loads, and a byte-wise CRC would be the slowest part of opening it.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables MakeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 8; ++k)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

const Tables& TablesOnce() {
    static const Tables tables = MakeTables();
    return tables;
}

std::uint32_t LoadLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
    const Tables& t = TablesOnce();
    auto p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        const std::uint32_t lo = LoadLe32(p) ^ crc;
        const std::uint32_t hi = LoadLe32(p + 4);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; size > 0; --size, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The inversions before and after cancel out between the pieces: what is left is the first CRC moved past the
// second piece's length, added to the second's.
std::uint32_t Crc32Joined(std::uint32_t first, std::uint32_t second, std::size_t secondSize) {
    return Multiply(ZeroBytesPower(secondSize), first) ^ second;
}

std::uint32_t Crc32InSlices(const void* data, std::size_t size) {
    constexpr std::size_t kMinimumSlice = 1u << 22;
    const std::size_t slices = platform::MemorySlices();
    std::vector<std::uint32_t> crcs(slices);
    std::vector<std::size_t> sizes(slices); // 0 for a slice not used: joining it changes nothing
    const auto bytes = static_cast<const char*>(data);
    platform::ForEachSlice(size, slices, kMinimumSlice, [&](std::size_t slice, std::size_t first, std::size_t last) {
        crcs[slice] = Crc32(0, bytes + first, last - first);
        sizes[slice] = last - first;
    });
    std::uint32_t crc = 0;
    for (std::size_t s = 0; s < slices; ++s)
        crc = Crc32Joined(crc, crcs[s], sizes[s]);
    return crc;
}

} // namespace dataset
