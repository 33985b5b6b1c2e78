// The card import path, in process: open the card, take the fourteen strings, decipher them,
// close. Beside it, the floor: mapping the file at all, and opening it as an image.
#include "directory/cards/ExeImage.h"
#include "card/LightCrypt.h"
#include "directory/cards/VCGResource.h"
#include "platform/MappedFile.h"
#include <benchmark/benchmark.h>

namespace {

const char* const kCard = "fixtures/bench-card.exe";

void CardImport(benchmark::State& state) {
    const TLightCrypt crypt;
    for (auto _ : state) {
        TVCGResource card(kCard);
        for (const TCardString& s : CardStringId) {
            std::string field = crypt.Decrypt(card.GetString(s.Id));
            benchmark::DoNotOptimize(field);
        }
    }
}
BENCHMARK(CardImport);

void MapFileOnly(benchmark::State& state) {
    for (auto _ : state) {
        platform::MappedFile file(kCard);
        benchmark::DoNotOptimize(file.Bytes().data());
    }
}
BENCHMARK(MapFileOnly);

void OpenImageOnly(benchmark::State& state) {
    for (auto _ : state) {
        TExeImage image(kCard);
        benchmark::DoNotOptimize(&image);
    }
}
BENCHMARK(OpenImageOnly);

// The fourteen strings from a card already open: the walks over the cached tree.
void StringsFromOpenCard(benchmark::State& state) {
    TVCGResource card(kCard);
    for (auto _ : state)
        for (const TCardString& s : CardStringId) {
            std::string field = card.GetString(s.Id);
            benchmark::DoNotOptimize(field);
        }
}
BENCHMARK(StringsFromOpenCard);

} // namespace

BENCHMARK_MAIN();
