#include "card/PictureDecoder.h"
#include <gtest/gtest.h>
#include <array>
#include <random>
#include <vector>

namespace {

using cardfile::CardPictureHeight;
using cardfile::CardPicturePixels;
using cardfile::CardPictureWidth;
using cardfile::paintCardPicture;

constexpr std::uint32_t Unpainted = 0xDEADBEEF;
constexpr std::int32_t Grey = 0x808080, White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000;

// Records every write; a write out of stream order or twice on one pixel is a fault of its own.
struct RecordingCanvas {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(CardPicturePixels, Unpainted);
    int writes = 0;
    bool inOrder = true;

    void operator()(int x, int y, std::uint32_t colour) {
        if (y * CardPictureWidth + x != writes)
            inOrder = false;
        if (x >= 0 && x < CardPictureWidth && y >= 0 && y < CardPictureHeight)
            pixels[y * CardPictureWidth + x] = colour;
        ++writes;
    }
    std::uint32_t at(int x, int y) const { return pixels[y * CardPictureWidth + x]; }
};

struct Painted {
    RecordingCanvas canvas;
    std::size_t pairsRead;
};

Painted paint(const std::vector<std::int32_t>& table) {
    Painted p;
    p.pairsRead = paintCardPicture(table, std::ref(p.canvas));
    return p;
}

// The runs spelled out and cut to the picture: what the canvas must show.
std::vector<std::uint32_t> expand(const std::vector<std::int32_t>& table) {
    std::vector<std::uint32_t> stream;
    for (std::size_t k = 0; k + 1 < table.size() && stream.size() < CardPicturePixels; k += 2)
        stream.insert(stream.end(), static_cast<std::size_t>(table[k]),
                      static_cast<std::uint32_t>(table[k + 1]));
    stream.resize(CardPicturePixels, Unpainted);
    return stream;
}

TEST(PictureDecoder, CountsAddingUpExactlyPaintEveryPixelAndReadEveryPair) {
    const std::vector<std::int32_t> table = {30000, White, 1, Red, 38000, Blue, 161, Grey};
    const Painted p = paint(table);
    EXPECT_EQ(p.pairsRead, 4u);
    EXPECT_EQ(p.canvas.writes, CardPicturePixels);
    EXPECT_TRUE(p.canvas.inOrder);
    EXPECT_EQ(p.canvas.pixels, expand(table));
    EXPECT_EQ(p.canvas.at(CardPictureWidth - 1, CardPictureHeight - 1), static_cast<std::uint32_t>(Grey));
}

TEST(PictureDecoder, SurplusOfTheLastRunAndLaterPairsAreNeverRead) {
    // Shaped like the sample: the last run is one pixel too long, and a pair after it must stay unread.
    const std::vector<std::int32_t> table = {1, Grey, 394, Grey, 59703, White, 8065, Red, 5, Blue};
    const Painted p = paint(table);
    EXPECT_EQ(p.pairsRead, 4u);
    EXPECT_EQ(p.canvas.writes, CardPicturePixels);
    EXPECT_TRUE(p.canvas.inOrder);
    EXPECT_EQ(p.canvas.pixels, expand(table));
    for (std::uint32_t pixel : p.canvas.pixels)
        ASSERT_NE(pixel, static_cast<std::uint32_t>(Blue));
}

TEST(PictureDecoder, RunLongerThanARowGoesOnFromColumnZeroOfTheNextRows) {
    const int longRun = 30 * CardPictureWidth + 7;
    const std::vector<std::int32_t> table = {longRun, Blue, CardPicturePixels - longRun, White};
    const Painted p = paint(table);
    for (int y = 0; y < 30; ++y) {
        ASSERT_EQ(p.canvas.at(0, y), static_cast<std::uint32_t>(Blue)) << "row " << y;
        ASSERT_EQ(p.canvas.at(CardPictureWidth - 1, y), static_cast<std::uint32_t>(Blue)) << "row " << y;
    }
    EXPECT_EQ(p.canvas.at(6, 30), static_cast<std::uint32_t>(Blue));
    EXPECT_EQ(p.canvas.at(7, 30), static_cast<std::uint32_t>(White));
    EXPECT_EQ(p.canvas.at(0, 31), static_cast<std::uint32_t>(White));
}

TEST(PictureDecoder, RunsDoNotRestartAtARowBoundary) {
    // 1 + 394 pixels cover the top row and the first pixel of the second: the third run starts at column 1.
    const std::vector<std::int32_t> table = {1, Grey, 394, Grey, 3, Red, CardPicturePixels, White};
    const Painted p = paint(table);
    EXPECT_EQ(p.canvas.at(CardPictureWidth - 1, 0), static_cast<std::uint32_t>(Grey));
    EXPECT_EQ(p.canvas.at(0, 1), static_cast<std::uint32_t>(Grey));
    EXPECT_EQ(p.canvas.at(1, 1), static_cast<std::uint32_t>(Red));
    EXPECT_EQ(p.canvas.at(3, 1), static_cast<std::uint32_t>(Red));
    EXPECT_EQ(p.canvas.at(4, 1), static_cast<std::uint32_t>(White));
}

TEST(PictureDecoder, TwoRunsMeetInsideARow) {
    const std::vector<std::int32_t> table = {CardPictureWidth + 100, Red, 50, Blue, CardPicturePixels, White};
    const Painted p = paint(table);
    EXPECT_EQ(p.canvas.at(99, 1), static_cast<std::uint32_t>(Red));
    EXPECT_EQ(p.canvas.at(100, 1), static_cast<std::uint32_t>(Blue));
    EXPECT_EQ(p.canvas.at(149, 1), static_cast<std::uint32_t>(Blue));
    EXPECT_EQ(p.canvas.at(150, 1), static_cast<std::uint32_t>(White));
}

TEST(PictureDecoder, PaintedPictureIsTheStreamOfRunsCutIntoRows) {
    std::mt19937 random(876);
    std::uniform_int_distribution<std::int32_t> count(1, 900), colour(0, 0xFFFFFF);
    std::vector<std::int32_t> table;
    std::size_t pairsCovering = 0;
    for (std::int64_t sum = 0; sum < CardPicturePixels + 5000;) {
        table.push_back(count(random));
        table.push_back(colour(random));
        if (sum < CardPicturePixels)
            ++pairsCovering;
        sum += table[table.size() - 2];
    }
    const Painted p = paint(table);
    EXPECT_EQ(p.canvas.writes, CardPicturePixels);
    EXPECT_TRUE(p.canvas.inOrder);
    EXPECT_EQ(p.canvas.pixels, expand(table));
    EXPECT_EQ(p.pairsRead, pairsCovering);
    EXPECT_LT(pairsCovering, table.size() / 2);
}

TEST(PictureDecoder, TableEndingEarlyStopsPaintingWithoutReadingPastIt) {
    const std::vector<std::int32_t> table = {1000, Red, 24, Blue};
    const Painted p = paint(table);
    EXPECT_EQ(p.pairsRead, 2u);
    EXPECT_EQ(p.canvas.writes, 1024);
    EXPECT_EQ(p.canvas.pixels, expand(table));
}

struct TableCase {
    const char* what;
    std::vector<std::int32_t> table;
    bool accepted;
};

TEST(PictureDecoder, BuildCheckAcceptsOnlyWholePairsOfPositiveCountsCoveringThePicture) {
    const TableCase cases[] = {
        {"exactly the picture", {68000, White, 162, Red}, true},
        {"one pixel more", {68163, White}, true},
        {"one pixel short", {68000, White, 161, Red}, false},
        {"a count of zero", {0, Red, 68162, White}, false},
        {"a negative count", {68163, White, -1, Red}, false},
        {"half a pair", {68162, White, 5}, false},
        {"empty", {}, false},
    };
    for (const TableCase& c : cases)
        EXPECT_EQ(cardfile::coversCardPicture(c.table), c.accepted) << c.what;
    static_assert(cardfile::coversCardPicture(std::array<std::int32_t, 2>{68162, 0}));
}

} // namespace
