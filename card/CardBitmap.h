#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture read from an uncompressed 24-bit BMP, top row first, each pixel as a colour value 0x00BBGGRR.
struct CardBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads the file's bytes as a BMP; `name` only labels the errors. Refuses anything but an
// uncompressed 24-bit bitmap, and any size or offset the bytes do not hold.
CardBitmap ParseCardBitmap(const std::vector<unsigned char>& bytes, const std::string& name);
CardBitmap ReadCardBitmap(const std::string& path);
