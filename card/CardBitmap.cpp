#include "card/CardBitmap.h"
#include "platform/Exception.h"
#include <fstream>
#include <iterator>

namespace {

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

} // namespace

CardBitmap ParseCardBitmap(const std::vector<unsigned char>& bytes, const std::string& name) {
    auto fail = [&](const std::string& why) { return platform::Exception(name + ": " + why); };
    constexpr std::size_t fileHeader = 14, infoHeader = 40;
    if (bytes.size() < fileHeader + infoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        throw fail("not a BMP file");
    const std::uint32_t dataOffset = le(bytes, 10, 4);
    const std::uint32_t headerSize = le(bytes, 14, 4);
    if (headerSize < infoHeader)
        throw fail("unsupported BMP header (an older format)");
    const auto width = static_cast<std::int32_t>(le(bytes, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(le(bytes, 22, 4));
    const std::uint32_t bitsPerPixel = le(bytes, 28, 2);
    const std::uint32_t compression = le(bytes, 30, 4);
    if (bitsPerPixel != 24 || compression != 0)
        throw fail("must be an uncompressed 24-bit BMP, this one has " + std::to_string(bitsPerPixel) +
                   " bits per pixel" + (compression != 0 ? ", compressed" : ""));
    // A negative height means the rows are stored top row first.
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536)
        throw fail("implausible size " + std::to_string(width) + " x " + std::to_string(height));
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (dataOffset < fileHeader + headerSize || dataOffset > bytes.size() ||
        (bytes.size() - dataOffset) / stride < static_cast<std::size_t>(height))
        throw fail("truncated: the pixel rows do not fit in the file");

    CardBitmap bitmap{width, static_cast<int>(height), {}};
    bitmap.pixels.reserve(static_cast<std::size_t>(width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::size_t row = topDown ? y : bitmap.height - 1 - y;
        const std::size_t start = dataOffset + row * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = start + static_cast<std::size_t>(x) * 3;
            // Stored blue, green, red; the colour value wants red in the lowest byte.
            bitmap.pixels.push_back(bytes[p + 2] | std::uint32_t{bytes[p + 1]} << 8 |
                                    std::uint32_t{bytes[p]} << 16);
        }
    }
    return bitmap;
}

CardBitmap ReadCardBitmap(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw platform::Exception(path + ": cannot open the picture");
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseCardBitmap(bytes, path);
}
