// Table files from anywhere: the loader refuses them with EDamagedFile or hands out records whose every value
// lies inside the file. The first byte chooses whether the checksum is made right, so that the checks behind
// it are reached too.
#include "dataset/Crc32.h"
#include "dataset/DataFile.h"
#include "dataset/DataSetError.h"
#include "dataset/Record.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool fixChecksum = data[0] & 1;
    ++data, --size;
    // An exact-size copy, so that the address sanitizer sees any read past the file.
    auto bytes = std::make_unique<char[]>(size);
    std::memcpy(bytes.get(), data, size);
    if (fixChecksum && size >= 4) {
        const std::uint32_t crc = dataset::Crc32(0, bytes.get(), size - 4);
        for (int i = 0; i < 4; ++i)
            bytes[size - 4 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    try {
        const dataset::TableImage image = dataset::ParseTable(std::move(bytes), size, "fuzz.dat");
        const int fields = static_cast<int>(image.fields.size());
        for (const char* record : image.records)
            for (int f = 0; f < fields; ++f) {
                const std::string_view value = dataset::PackedValue(record, f);
                if (image.fields[static_cast<std::size_t>(f)].type == dataset::FieldType::DateTime &&
                    !value.empty() && !dataset::DateInRange(dataset::DecodeDate(value)))
                    __builtin_trap();
            }
    } catch (const dataset::EDamagedFile&) {
    }
    return 0;
}
