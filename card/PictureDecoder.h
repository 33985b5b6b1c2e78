#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace cardfile {

// The card picture's geometry is fixed; the run table carries no size of its own.
inline constexpr int CardPictureWidth = 394;
inline constexpr int CardPictureHeight = 173;
inline constexpr int CardPicturePixels = CardPictureWidth * CardPictureHeight;

// What a run table made from a picture satisfies: whole pairs, every count at least 1, the counts
// adding up to at least the picture's pixels.
constexpr bool coversCardPicture(std::span<const std::int32_t> table) {
    if (table.size() % 2 != 0)
        return false;
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < table.size(); k += 2) {
        if (table[k] < 1)
            return false;
        sum += table[k];
    }
    return sum >= CardPicturePixels;
}

// Walks a run table of (count, colour) pairs and hands every pixel of the 394 x 173 picture,
// row by row and left to right, to setPixel(x, y, colour) exactly once. Runs cross rows freely; a
// pair is fetched only when a pixel needs a colour, so whatever follows the pair covering the last
// pixel (and the rest of that run) is never read. The card maker writes counts of at least 1 adding
// up to 68,162; should a table end early (read from a damaged resource), painting stops there instead
// of reading past it. Returns the number of pairs read.
template <class SetPixel>
std::size_t paintCardPicture(std::span<const std::int32_t> table, SetPixel&& setPixel) {
    const std::size_t pairs = table.size() / 2;
    std::size_t next = 0;
    std::int32_t remaining = 0;
    std::uint32_t colour = 0;
    for (int y = 0; y < CardPictureHeight; ++y) {
        for (int x = 0; x < CardPictureWidth; ++x) {
            if (remaining == 0) {
                if (next == pairs)
                    return next;
                remaining = table[2 * next];
                colour = static_cast<std::uint32_t>(table[2 * next + 1]);
                ++next;
            }
            setPixel(x, y, colour);
            --remaining;
        }
    }
    return next;
}

} // namespace cardfile
