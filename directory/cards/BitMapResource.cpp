/*
 * Writes a bitmap resource as a bitmap file by putting the missing file header before the
 * unchanged data. The header must say where the pixels begin, which PixelOffset works out from the
 * data's own header.
 */
#include "directory/cards/BitMapResource.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/LittleEndianOut.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12; // the old header, with 3-byte palette entries
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitFields = 3;
constexpr const char* kHeaderCut = "The bitmap's header is damaged";

// Bytes from the start of the data to the pixels: the header, its colour masks and the palette.
std::uint64_t PixelOffset(std::span<const std::uint8_t> data) {
    const std::uint32_t headerSize = checked::U32(data, 0, kHeaderCut);
    if (headerSize == kCoreHeaderSize) {
        const std::uint16_t bits = checked::U16(data, 10, kHeaderCut);
        // An 8-bit bitmap gives 12 + 3 * 256 = 780.
        return headerSize + (bits <= 8 ? 3ull << bits : 0);
    }
    const std::uint16_t bits = checked::U16(data, 14, kHeaderCut);
    const std::uint32_t compression = checked::U32(data, 16, kHeaderCut);
    const std::uint32_t used = checked::U32(data, 32, kHeaderCut);
    // A count of 0 stands for the full palette up to 8 bits, and for none above: 8 bits give 40 +
    // 4 * 256 = 1064.
    const std::uint64_t colours = used != 0 ? used : bits <= 8 ? 1ull << bits : 0;
    // Only the 40-byte header has its masks after it; longer ones include them.
    const std::uint64_t masks = headerSize == kInfoHeaderSize && compression == kBitFields ? 12 : 0;
    return headerSize + masks + 4 * colours;
}

} // namespace

void TBitMapResource::WriteData(std::ostream& out) {
    const auto data = Data();
    const std::uint64_t pixels = PixelOffset(data);
    // Checked before any output, so damaged data writes nothing.
    if (pixels > data.size())
        throw EExeError(kHeaderCut);
    le::PutU16(out, 'B' | 'M' << 8);
    le::PutU32(out, static_cast<std::uint32_t>(kFileHeaderSize + data.size()));
    le::PutU32(out, 0);
    le::PutU32(out, static_cast<std::uint32_t>(kFileHeaderSize + pixels));
    le::PutBytes(out, data);
}
