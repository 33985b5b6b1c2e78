#pragma once
#include <cstddef>
#include <cstdint>

// The data module: the card picture as (count, colour) pairs, generated from the card's picture
// and checked when compiled. Nothing else reads it but the card window's painting.
extern const std::int32_t CardPicture[];
extern const std::size_t CardPictureLength; // in elements: twice the pairs
