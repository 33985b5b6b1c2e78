#include "card/CardBitmap.h"
#include "platform/Exception.h"
#include <gtest/gtest.h>

namespace {

void PutLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A BMP as a paint program writes it; colour(x, y) gives 0x00BBGGRR for row y counted from the top.
template <class Colour>
std::vector<unsigned char> Bmp(int width, int height, bool topDown, Colour colour, int bits = 24) {
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54 + stride * height, 0xEE);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittleEndian(bytes, 10, 54, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(topDown ? -height : height), 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, static_cast<std::uint32_t>(bits), 2);
    PutLittleEndian(bytes, 30, 0, 4);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = 54 + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            bytes[row + 3 * x] = static_cast<unsigned char>(c >> 16);
            bytes[row + 3 * x + 1] = static_cast<unsigned char>(c >> 8);
            bytes[row + 3 * x + 2] = static_cast<unsigned char>(c);
        }
    }
    return bytes;
}

std::uint32_t Pattern(int x, int y) {
    return static_cast<std::uint32_t>(x * 0x10 + y * 0x1000 + 0x030000);
}

std::string Refusal(const std::vector<unsigned char>& bytes) {
    try {
        ParseCardBitmap(bytes, "pic.bmp");
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return "accepted";
}

TEST(CardBitmap, ReadsRowsTopFirstAsColourValuesWhicheverWayTheFileStoresThem) {
    // A width of 5 pads every row with one byte; the padding must not shift the next row.
    for (bool topDown : {false, true}) {
        const CardBitmap bitmap = ParseCardBitmap(Bmp(5, 3, topDown, Pattern), "pic.bmp");
        ASSERT_EQ(bitmap.width, 5);
        ASSERT_EQ(bitmap.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bitmap.at(x, y), Pattern(x, y)) << x << "," << y << (topDown ? " top-down" : "");
    }
    const CardBitmap red = ParseCardBitmap(Bmp(1, 1, false, [](int, int) { return 0x0000FFu; }), "pic.bmp");
    EXPECT_EQ(red.at(0, 0), 0x0000FFu); // red lowest, as the card program's colours are
}

TEST(CardBitmap, RefusesWhatIsNotAnUncompressed24BitBitmap) {
    std::vector<unsigned char> bytes = Bmp(4, 2, false, Pattern);
    EXPECT_EQ(Refusal({'G', 'I', 'F', '8'}), "pic.bmp: not a BMP file");

    std::vector<unsigned char> eight = Bmp(4, 2, false, Pattern, 8);
    EXPECT_EQ(Refusal(eight), "pic.bmp: must be an uncompressed 24-bit BMP, this one has 8 bits per pixel");

    std::vector<unsigned char> compressed = bytes;
    PutLittleEndian(compressed, 30, 1, 4);
    EXPECT_EQ(Refusal(compressed),
              "pic.bmp: must be an uncompressed 24-bit BMP, this one has 24 bits per pixel, "
              "compressed");

    std::vector<unsigned char> truncated(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(Refusal(truncated), "pic.bmp: truncated: the pixel rows do not fit in the file");

    std::vector<unsigned char> farOffset = bytes;
    PutLittleEndian(farOffset, 10, 0xFFFFFFF0u, 4);
    EXPECT_EQ(Refusal(farOffset), "pic.bmp: truncated: the pixel rows do not fit in the file");

    std::vector<unsigned char> huge = bytes;
    PutLittleEndian(huge, 18, 0x7FFFFFFF, 4);
    EXPECT_EQ(Refusal(huge), "pic.bmp: implausible size 2147483647 x 2");

    std::vector<unsigned char> empty = bytes;
    PutLittleEndian(empty, 18, 0, 4);
    EXPECT_EQ(Refusal(empty), "pic.bmp: implausible size 0 x 2");
}

TEST(CardBitmap, ReadsAFileAndNamesOneThatIsMissing) {
    const CardBitmap sample = ReadCardBitmap(VNTR_SAMPLE_PICTURE);
    EXPECT_EQ(sample.width, 394);
    EXPECT_EQ(sample.height, 173);
    try {
        ReadCardBitmap("no/such/picture.bmp");
        ADD_FAILURE() << "a missing picture was read";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), "no/such/picture.bmp: cannot open the picture");
    }
}

} // namespace
