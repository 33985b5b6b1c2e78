#pragma once
#include <cstddef>
#include <cstdint>

// The data module: the card picture as (count, colour) pairs, read from the card program's own
// resources when it starts (CardData.cpp). Nothing else reads it but the card window's painting.
extern const std::int32_t* const CardPicture;
extern const std::size_t CardPictureLength; // in elements: twice the pairs
