#pragma once
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include <optional>

// One icon image (type 3). A group that lists it gives it its group entry: width, height and
// colour count, by which it shows and by which it is saved as an icon file.
class TIconResEntry : public TResourceItem {
public:
    using TResourceItem::TResourceItem;

    std::string DisplayText() override;
    // As an icon file of this one image.
    void WriteData(std::ostream& out) override;

    // The 14-byte entry of the group list that took this image last; null until one does.
    const std::uint8_t* GroupEntry() const noexcept;
    void SetGroupEntry(std::uint64_t entry) noexcept { groupEntry_ = entry; }

protected:
    std::span<const std::uint8_t> GroupEntryBytes() const;

private:
    std::optional<std::uint64_t> groupEntry_;
};

// One cursor image (type 1): its data starts with the hot spot, then the image.
class TCursorResEntry : public TIconResEntry {
public:
    using TIconResEntry::TIconResEntry;

    std::string DisplayText() override;
    // As a cursor file of this one image.
    void WriteData(std::ostream& out) override;
};

// An icon group (type 14): always a list, of the icon images its group entries name.
class TIconResource : public TResourceItem {
public:
    using TResourceItem::TResourceItem;

    bool HasSubList() override { return true; }
    TResourceList& SubList() override;

protected:
    template <typename GroupList> TResourceList& GroupSubList() {
        if (!subListCache_)
            subListCache_ = std::make_unique<GroupList>(OwnerImage(), Data(), OwnerList().Level() + 1);
        return *subListCache_;
    }
};

// A cursor group (type 12): a list of the cursor images its group entries name.
class TCursorResource : public TIconResource {
public:
    using TIconResource::TIconResource;

    TResourceList& SubList() override;
};

// The images of an icon group, in group order. They are the items below the image's
// IconImagesEntry, not made here; one image may stand in several groups.
class TIconResourceList : public TResourceList {
public:
    TIconResourceList(TExeImage& image, std::span<const std::uint8_t> groupData, int level);

    const std::vector<TResourceItem*>& CollectItems() override;

protected:
    virtual TResourceItem* ImagesEntry() const;

private:
    std::span<const std::uint8_t> groupData_;
};

// The images of a cursor group, found below the image's CursorImagesEntry.
class TCursorResourceList : public TIconResourceList {
public:
    using TIconResourceList::TIconResourceList;

protected:
    TResourceItem* ImagesEntry() const override;
};
