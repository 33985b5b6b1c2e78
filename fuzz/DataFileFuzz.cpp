// Table files from anywhere: the loader refuses them with EDamagedFile or hands out records whose every value
// lies inside the file, and says the same when it reads the file in small pieces. The first byte chooses
// whether the checksum is made right, so that the checks behind it are reached too, and the pieces' size.
#include "dataset/Crc32.h"
#include "dataset/DataFile.h"
#include "dataset/DataSetError.h"
#include "dataset/Record.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The records' values one after the other, or the refusal.
std::string Outcome(const std::function<dataset::TableImage()>& parse) {
    try {
        const dataset::TableImage image = parse();
        const int fields = static_cast<int>(image.fields.size());
        std::string values;
        for (const char* record : image.records)
            for (int f = 0; f < fields; ++f) {
                const std::string_view value = dataset::PackedValue(record, f);
                if (image.fields[static_cast<std::size_t>(f)].type == dataset::FieldType::DateTime &&
                    !value.empty() && !dataset::DateInRange(dataset::DecodeDate(value)))
                    __builtin_trap();
                values.append(value) += '|';
            }
        return values;
    } catch (const dataset::EDamagedFile& e) {
        return e.Message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool fixChecksum = data[0] & 1;
    const std::size_t pieceBytes = 1 + (data[0] >> 1) % 32;
    ++data, --size;
    // Exact-size copies, so that the address sanitizer sees any read past the file or a piece.
    auto bytes = std::make_unique<char[]>(size);
    std::memcpy(bytes.get(), data, size);
    if (fixChecksum && size >= 4) {
        const std::uint32_t crc = dataset::Crc32(0, bytes.get(), size - 4);
        for (int i = 0; i < 4; ++i)
            bytes[size - 4 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    std::vector<platform::FileBytes> pieces;
    for (std::size_t at = 0; at < size; at += pieceBytes) {
        const std::size_t n = std::min(pieceBytes, size - at);
        pieces.push_back({std::make_unique<char[]>(n), n});
        std::memcpy(pieces.back().data.get(), bytes.get() + at, n);
    }
    const std::string whole =
        Outcome([&] { return dataset::ParseTable(std::move(bytes), size, "fuzz.dat"); });
    const std::string inPieces =
        Outcome([&] { return dataset::ParseTable(std::move(pieces), pieceBytes, size, "fuzz.dat"); });
    if (whole != inPieces)
        __builtin_trap();
    return 0;
}
