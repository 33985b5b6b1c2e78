/*
 * Turns icon and cursor groups into lists of their images, and saves a single image as an icon or
 * cursor file of its own. A group's sub-list walks the 14-byte entries in the group's data, looks
 * up each identifier among the images the executable holds aside, and stores the entry's file
 * offset in every image it finds. Display and saving take the sizes from that entry, so an image
 * no group list has collected yet shows its plain name and is saved with zero sizes.
 */
#include "directory/cards/IconResources.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ExeImage.h"
#include "directory/cards/LittleEndianOut.h"
#include <array>
#include <cstdio>

namespace {

// Group data: reserved, type and count, then count entries of 14 bytes, each ending in the
// identifier of one image.
constexpr std::uint64_t kGroupCountOffset = 4;
constexpr std::uint64_t kGroupHeaderSize = 6;
constexpr std::uint64_t kGroupEntrySize = 14;
constexpr std::uint64_t kGroupImageIdOffset = 12;
constexpr const char* kGroupCut = "An icon or cursor group runs past the end of its data";

// An icon or cursor file of one image: a 6-byte header, one 16-byte entry, then the image.
constexpr std::uint32_t kIconFileType = 1;
constexpr std::uint32_t kCursorFileType = 2;
constexpr std::uint32_t kSingleImageOffset = 6 + 16;
constexpr std::uint64_t kHotSpotSize = 4;

void PutFileHeader(std::ostream& out, std::uint32_t type) {
    le::PutU16(out, 0);
    le::PutU16(out, type);
    le::PutU16(out, 1);
}

// Fills the last 8 bytes of the 16-byte entry, so the caller must already have written the file
// header and the entry's first 8 bytes.
void PutImage(std::ostream& out, std::span<const std::uint8_t> image) {
    le::PutU32(out, static_cast<std::uint32_t>(image.size()));
    le::PutU32(out, kSingleImageOffset);
    le::PutBytes(out, image);
}

// Three numbers of at most 10 digits and the fixed words of either pattern come to 41 characters,
// so 64 bytes hold them; a longer pattern would be cut.
std::string Format(const char* pattern, unsigned a, unsigned b, unsigned c) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), pattern, a, b, c);
    return text.data();
}

} // namespace

const std::uint8_t* TIconResEntry::GroupEntry() const noexcept {
    return groupEntry_ ? OwnerImage().FileBytes().data() + *groupEntry_ : nullptr;
}

// Empty until a group list has set the entry; callers take that as the sign to fall back.
std::span<const std::uint8_t> TIconResEntry::GroupEntryBytes() const {
    if (!groupEntry_)
        return {};
    return checked::Slice(OwnerImage().FileBytes(), *groupEntry_, kGroupEntrySize, kGroupCut);
}

std::string TIconResEntry::DisplayText() {
    const auto entry = GroupEntryBytes();
    if (entry.empty())
        return TResourceItem::DisplayText();
    return Format("%u X %u %u Colors", entry[0], entry[1], entry[2]);
}

void TIconResEntry::WriteData(std::ostream& out) {
    // Both reads may raise, so they come before the first output and a damaged image leaves the
    // stream untouched.
    const auto image = Data();
    const auto entry = GroupEntryBytes();
    PutFileHeader(out, kIconFileType);
    // Width, height, colour count, reserved, planes and bit count read alike in both entries.
    const std::array<std::uint8_t, 8> unknown{};
    le::PutBytes(out, entry.empty() ? std::span<const std::uint8_t>(unknown) : entry.first(8));
    PutImage(out, image);
}

std::string TCursorResEntry::DisplayText() {
    const auto entry = GroupEntryBytes();
    if (entry.empty())
        return TResourceItem::DisplayText();
    const unsigned width = checked::U16(entry, 0, kGroupCut);
    // The width stands for both sides because the stored height is doubled: 32 by 64 at 1 bit
    // shows as "32 X 32 1 Bit(s)".
    return Format("%u X %u %u Bit(s)", width, width, checked::U16(entry, 6, kGroupCut));
}

void TCursorResEntry::WriteData(std::ostream& out) {
    const auto data = Data();
    constexpr const char* kCut = "A cursor image is shorter than its hot spot";
    const std::uint16_t hotX = checked::U16(data, 0, kCut);
    const std::uint16_t hotY = checked::U16(data, 2, kCut);
    const auto entry = GroupEntryBytes();
    // A cursor group entry holds 16-bit sizes, the height doubled for the image and its mask.
    const std::uint32_t width = entry.empty() ? 0 : checked::U16(entry, 0, kGroupCut);
    const std::uint32_t height = entry.empty() ? 0 : checked::U16(entry, 2, kGroupCut) / 2u;
    PutFileHeader(out, kCursorFileType);
    // The file has one byte per side, so 256 is stored as 0, which icon and cursor files read as
    // 256.
    out.put(static_cast<char>(width & 0xFF));
    out.put(static_cast<char>(height & 0xFF));
    le::PutU16(out, 0);
    le::PutU16(out, hotX);
    le::PutU16(out, hotY);
    // The two hot spot reads above prove that at least 4 bytes are there, which subspan itself
    // does not check.
    PutImage(out, data.subspan(kHotSpotSize));
}

TResourceList& TIconResource::SubList() { return GroupSubList<TIconResourceList>(); }

TResourceList& TCursorResource::SubList() { return GroupSubList<TCursorResourceList>(); }

namespace {

std::uint64_t OffsetInFile(const TExeImage& image, std::span<const std::uint8_t> data) {
    // Empty data may have a null pointer, which must not enter the subtraction.
    return data.empty() ? 0 : static_cast<std::uint64_t>(data.data() - image.FileBytes().data());
}

} // namespace

TIconResourceList::TIconResourceList(TExeImage& image, std::span<const std::uint8_t> groupData, int level)
    : TResourceList(image, OffsetInFile(image, groupData), 0, level), groupData_(groupData) {}

TResourceItem* TIconResourceList::ImagesEntry() const { return SourceImage().IconImagesEntry(); }

TResourceItem* TCursorResourceList::ImagesEntry() const { return SourceImage().CursorImagesEntry(); }

const std::vector<TResourceItem*>& TIconResourceList::CollectItems() {
    if (itemCache_)
        return *itemCache_;
    std::vector<TResourceItem*> items;
    if (TResourceItem* images = ImagesEntry()) {
        const std::uint16_t count = checked::U16(groupData_, kGroupCountOffset, kGroupCut);
        // Checks the whole table at once, so a count too large for the data fails before any image
        // is changed.
        checked::Slice(groupData_, kGroupHeaderSize, count * kGroupEntrySize, kGroupCut);
        TResourceList& imageList = images->SubList();
        for (std::uint64_t i = 0; i < count; ++i) {
            // The second entry (i = 1) starts at 6 + 14 = 20 and has its image identifier at 32.
            const std::uint64_t entry = kGroupHeaderSize + i * kGroupEntrySize;
            const std::uint16_t id = checked::U16(groupData_, entry + kGroupImageIdOffset, kGroupCut);
            // An identifier without an image adds nothing, and one shared by several images adds
            // them all.
            for (TResourceItem* item : imageList.ItemsWithIdentifier(id)) {
                // The list below the type 3 (or 1) root entry makes nothing but image entries.
                auto* image = static_cast<TIconResEntry*>(item);
                // No item is made here, but counting each listing keeps groups that repeat one
                // image within the image's entry limit.
                SourceImage().CountEntries(1);
                image->SetGroupEntry(DirectoryHeader() + entry);
                items.push_back(image);
            }
        }
    }
    itemCache_ = std::move(items);
    return *itemCache_;
}
