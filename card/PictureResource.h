#pragma once
#include "card/PictureDecoder.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cardfile {

// The picture's run table as the bytes of the card's resource (docs/card-file.md): the distinct colours
// once, as a palette, then one variable-length number per run that holds its count and its colour's
// index. A drawing of a few flat colours takes about one byte a run instead of the eight of the table.
//
// Numbers are unsigned, seven bits a byte, lowest bits first; every byte but a number's last has its
// top bit set. The resource is:
//   - the number of colours C;
//   - C colours of three bytes each: red, green, blue (the colour value 0x00BBGGRR, lowest byte first);
//   - one number per run up to the end of the resource: (count - 1) shifted left by B bits, plus the
//     colour's index in the palette, B being the fewest bits that hold C - 1 (0 for one colour).

inline constexpr std::uint32_t MaxPictureColour = 0xFFFFFF;
// The longest number a run of a card maker's table can need: 17 index bits and a count of at most
// 68,162 take 34 bits.
inline constexpr int MaxPictureNumberBytes = 5;

constexpr int PictureIndexBits(std::uint64_t colours) {
    int bits = 0;
    while (colours > std::uint64_t{1} << bits)
        ++bits;
    return bits;
}

inline void PutPictureNumber(std::string& bytes, std::uint64_t n) {
    for (; n >= 0x80; n >>= 7)
        bytes.push_back(static_cast<char>((n & 0x7F) | 0x80));
    bytes.push_back(static_cast<char>(n));
}

// False when the bytes end inside the number or it is longer than any run needs.
inline bool TakePictureNumber(std::string_view bytes, std::size_t& at, std::uint64_t& n) {
    n = 0;
    for (int shift = 0; shift < 7 * MaxPictureNumberBytes && at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        n |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80)
            return true;
    }
    return false;
}

// The table as the card maker makes it from a picture: whole pairs, counts from 1 to the picture's
// pixels, colours of 24 bits. Pairs after the one that covers the last pixel are left out, as the card
// never reads them. Anything else is refused.
inline std::string CardPictureBytes(const std::vector<std::int32_t>& table) {
    if (table.size() % 2 != 0)
        throw std::invalid_argument("a run table holds whole pairs");
    std::size_t pairs = 0;
    for (std::int64_t covered = 0; pairs < table.size() / 2 && covered < CardPicturePixels; ++pairs) {
        const std::int32_t count = table[2 * pairs], colour = table[2 * pairs + 1];
        if (count < 1 || count > CardPicturePixels)
            throw std::invalid_argument("a run's count must be 1 to " + std::to_string(CardPicturePixels) +
                                        ", not " + std::to_string(count));
        if (colour < 0 || static_cast<std::uint32_t>(colour) > MaxPictureColour)
            throw std::invalid_argument("a run's colour must have 24 bits, not " + std::to_string(colour));
        covered += count;
    }

    // The colours of the most runs first, so that their indexes, and with them most runs' numbers, are
    // the smallest; colours of as many runs in ascending order.
    std::map<std::int32_t, std::size_t> runsOf;
    for (std::size_t k = 0; k < pairs; ++k)
        ++runsOf[table[2 * k + 1]];
    std::vector<std::int32_t> palette;
    for (const auto& [colour, runs] : runsOf)
        palette.push_back(colour);
    std::stable_sort(palette.begin(), palette.end(),
                     [&](std::int32_t a, std::int32_t b) { return runsOf.at(a) > runsOf.at(b); });
    std::map<std::int32_t, std::uint64_t> indexOf;
    for (std::size_t index = 0; index < palette.size(); ++index)
        indexOf[palette[index]] = index;
    const int bits = PictureIndexBits(palette.size());

    std::string bytes;
    PutPictureNumber(bytes, palette.size());
    for (const std::int32_t colour : palette)
        for (int shift = 0; shift < 24; shift += 8)
            bytes.push_back(static_cast<char>(colour >> shift & 0xFF));
    for (std::size_t k = 0; k < pairs; ++k)
        PutPictureNumber(bytes,
                         static_cast<std::uint64_t>(table[2 * k] - 1) << bits | indexOf.at(table[2 * k + 1]));
    return bytes;
}

// The run table back from the resource's bytes, up to the run that covers the last pixel. The bytes may
// come from anyone: a palette the bytes do not hold gives no runs, and the runs end at the first one
// that is cut short, names a colour the palette lacks or counts more pixels than the picture has, so
// the card paints what came before it and nothing else.
inline std::vector<std::int32_t> ParseCardPicture(std::string_view bytes) {
    std::vector<std::int32_t> table;
    std::size_t at = 0;
    std::uint64_t number = 0;
    if (!TakePictureNumber(bytes, at, number) || number > (bytes.size() - at) / 3)
        return table;
    const auto colours = static_cast<std::size_t>(number);
    const char* const palette = bytes.data() + at;
    at += colours * 3;
    const int bits = PictureIndexBits(colours);
    std::int32_t covered = 0;
    while (covered < CardPicturePixels && TakePictureNumber(bytes, at, number)) {
        const std::uint64_t count = (number >> bits) + 1;
        const std::size_t index = static_cast<std::size_t>(number) & ((std::size_t{1} << bits) - 1);
        if (index >= colours || count > static_cast<std::uint64_t>(CardPicturePixels))
            break;
        const auto* entry = reinterpret_cast<const unsigned char*>(palette + index * 3);
        const std::int32_t colour = entry[0] | entry[1] << 8 | entry[2] << 16;
        // One insertion a run, not two: less code in every card.
        table.insert(table.end(), {static_cast<std::int32_t>(count), colour});
        covered += static_cast<std::int32_t>(count);
    }
    return table;
}

} // namespace cardfile
