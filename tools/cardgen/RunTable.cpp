#include "tools/cardgen/RunTable.h"
#include "platform/Exception.h"
#include "viewer/PictureDecoder.h"
#include <cstdio>

std::vector<std::int32_t> EncodeRunTable(const CardBitmap& bitmap, const std::string& name) {
    using viewer::CardPictureHeight;
    using viewer::CardPictureWidth;
    if (bitmap.width < CardPictureWidth || bitmap.height < CardPictureHeight)
        throw platform::Exception(name + ": the picture is " + std::to_string(bitmap.width) + " x " +
                        std::to_string(bitmap.height) + ", a card needs at least " +
                        std::to_string(CardPictureWidth) + " x " + std::to_string(CardPictureHeight));
    std::vector<std::int32_t> table;
    for (int y = 0; y < CardPictureHeight; ++y) {
        for (int x = 0; x < CardPictureWidth; ++x) {
            const auto colour = static_cast<std::int32_t>(bitmap.at(x, y));
            // Count and colour are pushed together, so the last entry is a colour and the one
            // before it its count: pixels A A B give 2, A, 1, B. A run carries on over the end of
            // a row.
            if (!table.empty() && table.back() == colour) {
                ++table[table.size() - 2];
            } else {
                table.push_back(1);
                table.push_back(colour);
            }
        }
    }
    return table;
}

std::string DataModuleSource(const std::vector<std::int32_t>& table) {
    std::string source = "// Made by cardgen from the card's picture.\n"
                         "#include \"viewer/Data.h\"\n"
                         "#include \"viewer/PictureDecoder.h\"\n"
                         "#include <iterator>\n\n"
                         "constexpr std::int32_t CardPicture[] = {";
    char pair[40];
    for (std::size_t k = 0; k + 1 < table.size(); k += 2) {
        std::snprintf(pair, sizeof pair, "%d, 0x%06X,", table[k], static_cast<unsigned>(table[k + 1]));
        source += (k % 16 == 0 ? "\n    " : " ");
        source += pair;
    }
    return source +
           "\n};\n"
           "const std::size_t CardPictureLength = std::size(CardPicture);\n\n"
           "static_assert(viewer::coversCardPicture(CardPicture),\n"
           "              \"CardPicture: every count must be at least 1, and the counts must add up to \"\n"
           "              \"at least 394 x 173 = 68,162\");\n";
}
