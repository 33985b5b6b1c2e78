#include "card/RunTable.h"
#include "card/PictureResource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>

namespace {

using cardfile::CardPictureBytes;
using cardfile::CardPicturePixels;
using cardfile::CardPictureWidth;
using cardfile::ParseCardPicture;
using Table = std::vector<std::int32_t>;

CardBitmap Drawn(const std::function<std::uint32_t(int x, int y)>& colour) {
    CardBitmap bitmap{CardPictureWidth, cardfile::CardPictureHeight, {}};
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.pixels.push_back(colour(x, y));
    return bitmap;
}

// Distinct values below 2^24 give distinct colours spread over all 24 bits.
std::uint32_t Spread(std::uint32_t value) {
    return (value * 0x9E3779u) & cardfile::MaxPictureColour;
}

// Runs of random lengths in exactly `colours` colours, covering the picture.
Table RandomRuns(std::uint32_t colours, int longest, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(1, longest);
    std::uniform_int_distribution<std::uint32_t> pick(0, colours - 1);
    CardBitmap bitmap{CardPictureWidth, cardfile::CardPictureHeight, {}};
    for (std::uint32_t colour = 0; colour < colours; ++colour)
        bitmap.pixels.push_back(Spread(colour));
    while (bitmap.pixels.size() < CardPicturePixels)
        bitmap.pixels.insert(bitmap.pixels.end(), static_cast<std::size_t>(length(random)),
                             Spread(pick(random)));
    bitmap.pixels.resize(CardPicturePixels);
    return EncodeRunTable(bitmap, "random");
}

std::size_t Colours(const Table& table) {
    std::vector<std::int32_t> colours;
    for (std::size_t k = 1; k < table.size(); k += 2)
        colours.push_back(table[k]);
    std::sort(colours.begin(), colours.end());
    return static_cast<std::size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

TEST(PictureResource, EveryKindOfPictureReadsBackAsItsTable) {
    struct Case {
        std::string what;
        Table table;
    };
    const Case cases[] = {
        {"the sample", EncodeRunTable(ReadCardBitmap(VNTR_SAMPLE_PICTURE), "sample")},
        {"one run of the whole picture", EncodeRunTable(Drawn([](int, int) { return 0xFFFFFFu; }), "white")},
        {"one colour of value 0", EncodeRunTable(Drawn([](int, int) { return 0u; }), "black")},
        {"runs of 1, every pixel a colour of its own",
         EncodeRunTable(Drawn([](int x, int y) { return Spread(y * 394u + x); }), "noise")},
        {"a gradient, as a photo", EncodeRunTable(Drawn([](int x, int y) {
                                                      return (x * 255u / 393) | (y * 255u / 172) << 8 |
                                                             ((x ^ y) & 0xFFu) << 16;
                                                  }),
                                                  "gradient")},
        {"long runs across rows",
         EncodeRunTable(Drawn([](int x, int y) { return (y * 394 + x) / 5000 % 2 ? 0x0000FFu : 0xFF0000u; }),
                        "stripes")},
        {"2 colours", RandomRuns(2, 900, 1)},
        {"3 colours", RandomRuns(3, 900, 2)},
        {"4 colours", RandomRuns(4, 300, 3)},
        {"5 colours", RandomRuns(5, 300, 4)},
        {"128 colours", RandomRuns(128, 40, 5)},
        {"129 colours", RandomRuns(129, 40, 6)},
        {"16,384 colours", RandomRuns(16384, 3, 7)},
        {"16,385 colours", RandomRuns(16385, 3, 8)},
        {"a table shorter than the picture", {1000, 0x123456, 24, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        const std::string bytes = CardPictureBytes(c.table);
        EXPECT_EQ(ParseCardPicture(bytes), c.table) << c.what;
        // One palette entry per colour, and at least a byte a run.
        EXPECT_GE(bytes.size(), Colours(c.table) * 3 + c.table.size() / 2) << c.what;
    }
    EXPECT_EQ(Colours(cases[3].table), static_cast<std::size_t>(CardPicturePixels));
    EXPECT_EQ(cases[1].table, (Table{CardPicturePixels, 0xFFFFFF}));
}

TEST(PictureResource, BytesAreLaidOutAsTheCardFileSays) {
    // Palette red (0x0000FF), white; one index bit. Runs: 3 white -> 2 << 1 | 1 = 5;
    // 68,159 red -> 68,158 << 1 | 0 = 136,316 = 0x2147C -> 0xFC 0xA8 0x08.
    const Table table = {3, 0xFFFFFF, 68159, 0x0000FF};
    const std::string expected("\x02"
                               "\xFF\x00\x00"
                               "\xFF\xFF\xFF"
                               "\x05"
                               "\xFC\xA8\x08",
                               11);
    EXPECT_EQ(CardPictureBytes(table), expected);
    EXPECT_EQ(ParseCardPicture(expected), table);
}

TEST(PictureResource, PairsAfterTheLastPixelAreNotWritten) {
    const std::string bytes = CardPictureBytes({68000, 0xFFFFFF, 162, 0, 5, 0x0000FF});
    EXPECT_EQ(ParseCardPicture(bytes), (Table{68000, 0xFFFFFF, 162, 0}));
    EXPECT_EQ(bytes.size(), 1 + 2 * 3 + 3 + 2u) << "the third colour is not in the palette";
}

TEST(PictureResource, TheWriterRefusesWhatNoPictureGives) {
    const Table refused[] = {
        {0, 0xFFFFFF}, {-1, 0xFFFFFF}, {CardPicturePixels + 1, 0xFFFFFF}, {5, 0x1000000}, {5, -1}, {5},
    };
    for (const Table& table : refused)
        EXPECT_THROW(CardPictureBytes(table), std::invalid_argument) << table[0];
}

TEST(PictureResource, ACutResourceGivesTheRunsItHoldsWhole) {
    const Table table = {1, 0x808080, 200, 0xFFFFFF, 20000, 0x0000FF, 1, 0xFFFFFF, 47960, 0x808080};
    const std::string bytes = CardPictureBytes(table);
    const std::size_t palette = 1 + 3 * 3;
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const Table read = ParseCardPicture(std::string_view(bytes).substr(0, size));
        // A run's number ends at its first byte below 0x80.
        std::size_t runs = 0;
        for (std::size_t at = palette; at < size; ++at)
            runs += static_cast<unsigned char>(bytes[at]) < 0x80;
        EXPECT_EQ(read, Table(table.begin(), table.begin() + 2 * static_cast<std::ptrdiff_t>(runs))) << size;
    }
}

TEST(PictureResource, DamagedBytesEndTheRunsWhereTheDamageIs) {
    struct Case {
        const char* what;
        std::string bytes;
        Table read;
    };
    const std::string white = "\x01\xFF\xFF\xFF";
    const std::string three = std::string("\x03\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);
    const Case cases[] = {
        {"nothing", "", {}},
        {"a palette longer than the bytes", "\x02\xFF\xFF\xFF\x01", {}},
        {"a palette number cut short", "\x81", {}},
        {"a colour the palette lacks", three + "\x11" + "\x03" + "\x10", {5, 0x060504}},
        {"a count beyond the picture", white + "\xC2\x94\x04", {}}, // 68,162 -> a count of 68,163
        {"the longest count, then one more run", white + "\xC1\x94\x04" + '\x00', {68162, 0xFFFFFF}},
        {"a count spelled in six bytes", white + std::string("\x85\x80\x80\x80\x80\x00", 6), {}},
        {"a count spelled in five bytes", white + std::string("\x85\x80\x80\x80\x00", 5), {6, 0xFFFFFF}},
        {"a number cut at the end", white + "\x05" + "\x85", {6, 0xFFFFFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCardPicture(c.bytes), c.read) << c.what;
}

TEST(PictureResource, AnyBytesGiveATableTheCardCanPaint) {
    std::mt19937 random(2);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 400);
    std::vector<std::string> inputs;
    // The eight bytes a pair of an older card program, as a stranger's card might still carry them.
    std::string older;
    for (const std::int32_t value : EncodeRunTable(ReadCardBitmap(VNTR_SAMPLE_PICTURE), "sample"))
        for (int shift = 0; shift < 32; shift += 8)
            older.push_back(static_cast<char>(value >> shift & 0xFF));
    inputs.push_back(older);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        for (char& b : bytes)
            b = static_cast<char>(byte(random));
        if (!bytes.empty() && i % 2 == 0)
            bytes[0] = static_cast<char>(i % 7); // a small palette, so that runs follow
        inputs.push_back(bytes);
    }
    for (const std::string& bytes : inputs) {
        const Table read = ParseCardPicture(bytes);
        ASSERT_EQ(read.size() % 2, 0u);
        std::int64_t covered = 0;
        for (std::size_t k = 0; k < read.size(); k += 2) {
            ASSERT_LT(covered, CardPicturePixels) << "a run after the last pixel";
            ASSERT_GE(read[k], 1);
            ASSERT_LE(read[k], CardPicturePixels);
            ASSERT_GE(read[k + 1], 0);
            ASSERT_LE(read[k + 1], 0xFFFFFF);
            covered += read[k];
        }
        // Whatever was read is a table the writer takes, and reads back the same.
        ASSERT_EQ(ParseCardPicture(CardPictureBytes(read)), read);
    }
}

} // namespace
