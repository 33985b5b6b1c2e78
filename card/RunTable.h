#pragma once
#include "card/CardBitmap.h"
#include <cstdint>
#include <string>
#include <vector>

// The card picture as the card program's run table: (count, colour) pairs over the top-left
// 394 x 173 corner of the bitmap, row after row, each run as long as its colour lasts.
// Refuses a bitmap smaller than the card.
std::vector<std::int32_t> EncodeRunTable(const CardBitmap& bitmap, const std::string& name);

