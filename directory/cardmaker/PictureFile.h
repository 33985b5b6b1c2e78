#pragma once
#include "card/CardBitmap.h"
#include <cstdint>
#include <string>

namespace cardmaker {

enum class PictureFit {
    Corner, // the picture as it is: the card shows its top-left 394 x 173 corner
    Scaled, // scaled, keeping its proportions, to the smallest size that covers the card, then its middle
};

// Larger pictures are refused: decoding one would take more memory than a card is worth.
inline constexpr std::uint64_t MaxPicturePixels = 64'000'000;

// Reads a picture file through the system's imaging (a BMP of 24 or 32 bits, a PNG, whatever else it
// decodes) as the card's 394 x 173 picture; a transparent part shows white. Refuses, naming the file, a
// file it cannot read, a picture of more than MaxPicturePixels, and, taken as it is, one smaller than
// the card.
CardBitmap ReadCardPicture(const std::string& path, PictureFit fit);

} // namespace cardmaker
