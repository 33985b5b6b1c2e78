#include "card/RunTable.h"
#include "platform/Exception.h"
#include "card/PictureDecoder.h"

std::vector<std::int32_t> EncodeRunTable(const CardBitmap& bitmap, const std::string& name) {
    using cardfile::CardPictureHeight;
    using cardfile::CardPictureWidth;
    if (bitmap.width < CardPictureWidth || bitmap.height < CardPictureHeight)
        throw platform::Exception(name + ": the picture is " + std::to_string(bitmap.width) + " x " +
                        std::to_string(bitmap.height) + ", a card needs at least " +
                        std::to_string(CardPictureWidth) + " x " + std::to_string(CardPictureHeight));
    std::vector<std::int32_t> table;
    for (int y = 0; y < CardPictureHeight; ++y) {
        for (int x = 0; x < CardPictureWidth; ++x) {
            const auto colour = static_cast<std::int32_t>(bitmap.at(x, y));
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
