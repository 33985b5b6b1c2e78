#include "card/RunTable.h"
#include "platform/Exception.h"
#include "card/PictureDecoder.h"
#include <gtest/gtest.h>
#include <set>

namespace {

using cardfile::CardPictureHeight;
using cardfile::CardPicturePixels;
using cardfile::CardPictureWidth;

CardBitmap Filled(int width, int height, std::uint32_t colour) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

// What the card program paints from the table: the picture back, pixel for pixel.
std::vector<std::uint32_t> Painted(const std::vector<std::int32_t>& table) {
    std::vector<std::uint32_t> pixels(CardPicturePixels, 0xDEADBEEF);
    cardfile::paintCardPicture(table,
                             [&](int x, int y, std::uint32_t c) { pixels[y * CardPictureWidth + x] = c; });
    return pixels;
}

TEST(RunTable, OneColourIsOneRunOverTheWholePicture) {
    EXPECT_EQ(EncodeRunTable(Filled(394, 173, 0xFFFFFF), "p"),
              (std::vector<std::int32_t>{CardPicturePixels, 0xFFFFFF}));
}

TEST(RunTable, RunsGoOnAcrossRowsAndOnlyTheTopLeftCornerCounts) {
    CardBitmap big = Filled(500, 200, 0xFFFFFF);
    // Outside the card's corner: must not appear.
    for (int y = 0; y < 200; ++y)
        big.pixels[static_cast<std::size_t>(y) * 500 + 450] = 0x0000FF;
    for (int x = 0; x < 500; ++x)
        big.pixels[static_cast<std::size_t>(190) * 500 + x] = 0x0000FF;
    // The end of row 0 and the start of row 1 in blue: one run of 7 across the row boundary.
    for (int x = 390; x < 394; ++x)
        big.pixels[x] = 0xFF0000;
    for (int x = 0; x < 3; ++x)
        big.pixels[500 + x] = 0xFF0000;
    const std::vector<std::int32_t> table = EncodeRunTable(big, "p");
    const std::vector<std::int32_t> expected = {390,     0xFFFFFF, 7, 0xFF0000, CardPicturePixels - 397,
                                                0xFFFFFF};
    EXPECT_EQ(table, expected);
}

TEST(RunTable, PaintingTheTableGivesThePictureBack) {
    CardBitmap bitmap = Filled(400, 180, 0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 400; ++x)
            bitmap.pixels[static_cast<std::size_t>(y) * 400 + x] =
                static_cast<std::uint32_t>((x / 7 + y / 3) % 5 * 0x333333);
    const std::vector<std::int32_t> table = EncodeRunTable(bitmap, "p");
    EXPECT_TRUE(cardfile::coversCardPicture(table));
    const std::vector<std::uint32_t> pixels = Painted(table);
    for (int y = 0; y < CardPictureHeight; ++y)
        for (int x = 0; x < CardPictureWidth; ++x)
            ASSERT_EQ(pixels[y * CardPictureWidth + x], bitmap.at(x, y)) << x << "," << y;
}

TEST(RunTable, TheSamplePictureUsesTheCardPaletteOnly) {
    const std::vector<std::int32_t> table = EncodeRunTable(ReadCardBitmap(VNTR_SAMPLE_PICTURE), "sample");
    std::int64_t sum = 0;
    std::set<std::int32_t> colours;
    for (std::size_t k = 0; k < table.size(); k += 2) {
        sum += table[k];
        colours.insert(table[k + 1]);
        if (k > 0) {
            EXPECT_NE(table[k + 1], table[k - 1]) << "two neighbouring runs of one colour at pair " << k / 2;
        }
    }
    EXPECT_EQ(sum, CardPicturePixels);
    EXPECT_EQ(colours, (std::set<std::int32_t>{0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0x666666, 0x808080}));
}

TEST(RunTable, RefusesAPictureSmallerThanTheCard) {
    for (const CardBitmap& small : {Filled(393, 173, 0), Filled(394, 172, 0)}) {
        try {
            EncodeRunTable(small, "small.bmp");
            ADD_FAILURE() << "accepted " << small.width << " x " << small.height;
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), "small.bmp: the picture is " + std::to_string(small.width) + " x " +
                                           std::to_string(small.height) +
                                           ", a card needs at least 394 x 173");
        }
    }
}

} // namespace
