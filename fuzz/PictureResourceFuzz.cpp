// Any bytes as a card's picture resource: the reader gives runs a card can paint (counts of 1 to the
// picture's pixels, none after the one that covers the last pixel, colours of 24 bits), and what it gives
// comes back the same through the writer and the reader again.
#include "card/PictureResource.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cardfile;
    const std::vector<std::int32_t> table = ParseCardPicture({reinterpret_cast<const char*>(data), size});
    std::int64_t covered = 0;
    for (std::size_t k = 0; k < table.size(); k += 2) {
        if (covered >= CardPicturePixels || table[k] < 1 || table[k] > CardPicturePixels || table[k + 1] < 0 ||
            static_cast<std::uint32_t>(table[k + 1]) > MaxPictureColour)
            std::abort();
        covered += table[k];
    }
    if (ParseCardPicture(CardPictureBytes(table)) != table)
        std::abort();
    return 0;
}
