#include "dataset/CaseFold.h"
#include <algorithm>
#include <array>

namespace dataset {
namespace {

struct Tables {
    FoldTable ascii;
    FoldTable western;
    FoldTable westernSearch;
};

Tables MakeTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        const bool small = i >= 'a' && i <= 'z';
        t.ascii[i] = static_cast<unsigned char>(small ? i - 0x20 : i);
        t.western[i] = t.ascii[i];
    }
    // 1252: small letters with accents sit 0x20 above their capitals, except the division sign 0xF7 and ÿ.
    for (int i = 0xE0; i <= 0xFE; ++i)
        if (i != 0xF7)
            t.western[i] = static_cast<unsigned char>(i - 0x20);
    t.western[0x9A] = 0x8A; // š Š
    t.western[0x9C] = 0x8C; // œ Œ
    t.western[0x9E] = 0x8E; // ž Ž
    t.western[0xFF] = 0x9F; // ÿ Ÿ
    // 1252's capitals with accents, from 0xC0 on, by the letter they carry it on; '-' for none.
    const char* bases = "AAAAAA-CEEEEIIIIDNOOOOO-OUUUUY--";
    for (int i = 0; i < 256; ++i) {
        const unsigned char capital = t.western[i];
        const char base = capital >= 0xC0 && capital <= 0xDF ? bases[capital - 0xC0] : '-';
        t.westernSearch[i] = base != '-' ? static_cast<unsigned char>(base) : capital;
    }
    t.westernSearch[0x8A] = 'S';  // Š
    t.westernSearch[0x8E] = 'Z';  // Ž
    t.westernSearch[0x9F] = 'Y';  // Ÿ
    return t;
}

const Tables& TablesOnce() {
    static const Tables tables = MakeTables();
    return tables;
}

} // namespace

const FoldTable& FoldTableFor(int codePage) {
    return codePage == 1252 ? TablesOnce().western : TablesOnce().ascii;
}

const FoldTable& SearchFoldTableFor(int codePage) {
    return codePage == 1252 ? TablesOnce().westernSearch : TablesOnce().ascii;
}

int CompareFolded(std::string_view a, std::string_view b, const FoldTable& fold) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d =
            int(fold[static_cast<unsigned char>(a[i])]) - int(fold[static_cast<unsigned char>(b[i])]);
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareFolded(a, b, TablesOnce().ascii) == 0;
}

} // namespace dataset
