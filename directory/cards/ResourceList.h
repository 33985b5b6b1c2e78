#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class TExeImage;
class TResourceItem;

// The items of one resource directory, made on first use and kept. The list owns the items it
// makes, also the two the root list holds aside for the image.
class TResourceList {
public:
    // typeId decides the class of the items made (and so their kind); level counts from the
    // root directory (0, the types) down to the languages (2).
    TResourceList(TExeImage& image, std::uint64_t directoryHeader, std::uint32_t typeId, int level);
    virtual ~TResourceList();
    TResourceList(const TResourceList&) = delete;
    TResourceList& operator=(const TResourceList&) = delete;

    int ItemCount();
    // Raises std::out_of_range outside 0..ItemCount()-1.
    TResourceItem& ItemAt(int index);
    // Makes the items on the first call; later calls return the same items.
    virtual const std::vector<TResourceItem*>& CollectItems();

    // The items whose entry identifier is id, in list order.
    std::span<TResourceItem* const> ItemsWithIdentifier(std::uint32_t id);

    TExeImage& SourceImage() const noexcept { return image_; }
    std::uint64_t DirectoryHeader() const noexcept { return directoryHeader_; }
    std::uint32_t TypeId() const noexcept { return typeId_; }
    int Level() const noexcept { return level_; }

protected:
    std::optional<std::vector<TResourceItem*>> itemCache_;

private:
    std::unique_ptr<TResourceItem> MakeItem(std::uint64_t entry);

    TExeImage& image_;
    std::uint64_t directoryHeader_;
    std::uint32_t typeId_;
    int level_;
    std::vector<std::unique_ptr<TResourceItem>> made_;
    std::optional<std::vector<TResourceItem*>> byIdentifier_;
};
