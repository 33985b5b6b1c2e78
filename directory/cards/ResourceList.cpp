/*
 * Builds the items of one resource directory on first use and owns them from then on. Counting,
 * indexing and lookup by identifier all go through CollectItems, so whichever comes first reads
 * the directory and may raise for a damaged one. Collecting the root list also tells the image
 * which items hold the single icons and cursors, which the group lists depend on.
 */
#include "directory/cards/ResourceList.h"
#include "directory/cards/BitMapResource.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ExeImage.h"
#include "directory/cards/IconResources.h"
#include "directory/cards/MenuResource.h"
#include "directory/cards/ResourceFormat.h"
#include "directory/cards/StringResource.h"
#include <algorithm>
#include <stdexcept>
#include <string>

using namespace resfmt;

namespace {

constexpr const char* kDirectoryCut = "A resource directory lies outside the file";

} // namespace

TResourceList::TResourceList(TExeImage& image, std::uint64_t directoryHeader, std::uint32_t typeId, int level)
    : image_(image), directoryHeader_(directoryHeader), typeId_(typeId), level_(level) {}

TResourceList::~TResourceList() = default;

int TResourceList::ItemCount() { return static_cast<int>(CollectItems().size()); }

TResourceItem& TResourceList::ItemAt(int index) {
    const auto& items = CollectItems();
    // The sign is tested before the cast, which would turn -1 into a huge index. The error is
    // std::out_of_range, not EExeError.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *items[static_cast<std::size_t>(index)];
}

// The type identifier, taken as a signed number, chooses the class; a type given by name, or
// any other number, gets the plain item.
std::unique_ptr<TResourceItem> TResourceList::MakeItem(std::uint64_t entry) {
    // Numbers past the last standard type become 0 and so reach the default case.
    switch (static_cast<TResourceType>(typeId_ <= kLastStandardType ? typeId_ : 0)) {
    case TResourceType::rtCursorEntry:
        return std::make_unique<TCursorResEntry>(*this, entry);
    case TResourceType::rtBitmap:
        return std::make_unique<TBitMapResource>(*this, entry);
    case TResourceType::rtIconEntry:
        return std::make_unique<TIconResEntry>(*this, entry);
    case TResourceType::rtMenu:
        return std::make_unique<TMenuResource>(*this, entry);
    case TResourceType::rtString:
        return std::make_unique<TStringResource>(*this, entry);
    case TResourceType::rtCursor:
        return std::make_unique<TCursorResource>(*this, entry);
    case TResourceType::rtIcon:
        return std::make_unique<TIconResource>(*this, entry);
    default:
        return std::make_unique<TResourceItem>(*this, entry);
    }
}

const std::vector<TResourceItem*>& TResourceList::CollectItems() {
    if (itemCache_)
        return *itemCache_;
    const auto file = image_.FileBytes();
    const std::uint64_t count = checked::U16(file, directoryHeader_ + kNamedCountOffset, kDirectoryCut) +
                                checked::U16(file, directoryHeader_ + kNumberedCountOffset, kDirectoryCut);
    const std::uint64_t first = directoryHeader_ + kDirectoryHeaderSize;
    // The two 16-bit counts can add up to 131070, so the table's extent and the image's entry
    // limit are both checked before memory is reserved.
    checked::Slice(file, first, count * kEntrySize, kDirectoryCut);
    image_.CountEntries(count);

    std::vector<TResourceItem*> items;
    items.reserve(static_cast<std::size_t>(count));
    made_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The list owns every item made, including those held aside below; the pointers stay good
        // because each item has its own allocation.
        TResourceItem& item = *made_.emplace_back(MakeItem(first + i * kEntrySize));
        // The single icon and cursor images are reached through their groups, not listed.
        // Only the exact type numbers count: a larger number or a name is a type of its own.
        const bool root = level_ == 0;
        if (root && item.Identifier() == static_cast<std::uint32_t>(TResourceType::rtIconEntry))
            image_.HoldAsideIconImages(item);
        else if (root && item.Identifier() == static_cast<std::uint32_t>(TResourceType::rtCursorEntry))
            image_.HoldAsideCursorImages(item);
        else
            items.push_back(&item);
    }
    // Stored only once complete, so a failure on the way leaves no partial list to be returned
    // later.
    itemCache_ = std::move(items);
    return *itemCache_;
}

std::span<TResourceItem* const> TResourceList::ItemsWithIdentifier(std::uint32_t id) {
    if (!byIdentifier_) {
        // Sorts a copy, so that the listing keeps its directory order while repeated lookups can
        // use a binary search.
        std::vector<TResourceItem*> sorted = CollectItems();
        // Stability keeps items with equal identifiers in directory order.
        std::ranges::stable_sort(sorted, {}, &TResourceItem::Identifier);
        byIdentifier_ = std::move(sorted);
    }
    // Among identifiers 5, 2, 5, sorted to 2, 5, 5, asking for 5 gives the last two and asking for
    // 3 an empty range. The range points into the sorted copy, so it must not outlive the list.
    const auto found = std::ranges::equal_range(*byIdentifier_, id, {}, &TResourceItem::Identifier);
    return {found.begin(), found.end()};
}
