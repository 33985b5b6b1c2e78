/*
 * Walks a string-table block from its start, since the place of a string follows only from the
 * lengths of those before it. Both public methods step through the block with NextString, whose
 * checked reads guard against a length that runs past the block, and the owning image turns units
 * into text and counts it.
 */
#include "directory/cards/StringResource.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ExeImage.h"

namespace {

constexpr int kStringsPerBlock = 16;
constexpr const char* kStringCut = "A string runs past the end of its string table block";

// The units of the string at position and moves position past it.
checked::Bytes NextString(checked::Bytes block, std::uint64_t& position) {
    // The length counts 16-bit units: a length of 5 means 10 bytes, and position moves on by 12.
    const std::uint64_t bytes = 2ull * checked::U16(block, position, kStringCut);
    const checked::Bytes units = checked::Slice(block, position + 2, bytes, kStringCut);
    position += 2 + bytes;
    return units;
}

} // namespace

// 64 bits, so that a block named by a string (a huge identifier) lies beyond every 32-bit ID.
std::int64_t TStringResource::FirstId() const noexcept {
    // Identifier 7 gives 96; identifier 0 gives -16.
    return (static_cast<std::int64_t>(Identifier()) - 1) * kStringsPerBlock;
}

bool TStringResource::StringById(std::int32_t id, std::string& text) {
    const std::int64_t index = id - FirstId();
    if (index < 0 || index >= kStringsPerBlock)
        return false;
    const checked::Bytes block = Data();
    if (block.empty())
        return false;
    std::uint64_t position = 0;
    checked::Bytes units;
    // Earlier strings are read just to move position past them. ID 100 in block 7 has index 4, so
    // the fifth read yields it.
    for (std::int64_t i = 0; i <= index; ++i)
        units = NextString(block, position);
    if (units.empty())
        return false;
    text = OwnerImage().TextOf(units);
    OwnerImage().CountText(text.size());
    return true;
}

std::vector<std::string> TStringResource::ToTextList() {
    const checked::Bytes block = Data();
    std::vector<std::string> lines;
    std::uint64_t position = 0;
    // An empty string adds no line but still uses up its i, so later IDs stay right.
    for (int i = 0; i < kStringsPerBlock && !block.empty(); ++i) {
        const checked::Bytes units = NextString(block, position);
        if (units.empty())
            continue;
        lines.push_back(std::to_string(FirstId() + i) + ",  \"" + OwnerImage().TextOf(units) + "\"");
        OwnerImage().CountText(lines.back().size());
    }
    return lines;
}
