/*
 * Resolves one directory entry to what lies below it: a sub-list, a block of data or nothing. The
 * constructor reads only the identifier; the target is followed when a caller asks for the
 * sub-list or the data. Offsets in the directory count from the start of the resource section,
 * while a data entry holds a virtual address that must be converted to a file position. The type
 * identifier passes down from the root item through each list, and decides the kind of the items
 * below.
 */
#include "directory/cards/ResourceItem.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ExeImage.h"
#include "directory/cards/LittleEndianOut.h"
#include "directory/cards/ResourceFormat.h"
#include "directory/cards/ResourceList.h"

using namespace resfmt;

namespace {

constexpr const char* kEntryCut = "A resource directory entry lies outside the file";
constexpr const char* kDirectoryCut = "A resource directory lies outside the file";
constexpr const char* kDataEntryCut = "A resource data entry lies outside the file";
constexpr const char* kDataCut = "Resource data lies outside the file";
constexpr const char* kNameCut = "A resource name lies outside the file";

} // namespace

TResourceItem::TResourceItem(TResourceList& owner, std::uint64_t dirEntry)
    : owner_(owner), dirEntry_(dirEntry),
      identifier_(checked::U32(owner.SourceImage().FileBytes(), dirEntry, kEntryCut)) {}

// Defined here because deleting the sub-list needs the complete TResourceList, which the header
// only declares.
TResourceItem::~TResourceItem() = default;

const TResourceItem::Lead& TResourceItem::Follow() {
    if (!lead_)
        lead_ = ReadLead();
    return *lead_;
}

TResourceItem::Lead TResourceItem::ReadLead() const {
    const TExeImage& image = OwnerImage();
    const auto file = image.FileBytes();
    const std::uint32_t target = checked::U32(file, dirEntry_ + kTargetOffset, kEntryCut);
    // An entry that leads straight to data is a leaf, at whatever level it stands.
    if ((target & kHighBit) == 0)
        return {Lead::To::DataEntry, image.SectionStart() + target};

    // With the section at 0x400, a target of 0x80000120 loses its high bit and gives a directory
    // at 0x520.
    const std::uint64_t directory = image.SectionStart() + (target & kOffsetMask);
    const unsigned entries = checked::U16(file, directory + kNamedCountOffset, kDirectoryCut) +
                             checked::U16(file, directory + kNumberedCountOffset, kDirectoryCut);
    if (entries == 0)
        return {Lead::To::Nothing, 0};
    // The first entry speaks for the whole directory. If it leads to data, as in a language
    // directory, this item becomes a leaf with that data.
    const std::uint32_t first =
        checked::U32(file, directory + kDirectoryHeaderSize + kTargetOffset, kDirectoryCut);
    if ((first & kHighBit) == 0)
        return {Lead::To::DataEntry, image.SectionStart() + first};
    // Below the languages there is nothing: a directory that points back up or at itself
    // ends the walk here instead of leading it round for ever.
    if (owner_.Level() >= kLanguageLevel)
        return {Lead::To::Nothing, 0};
    return {Lead::To::Directory, directory};
}

bool TResourceItem::HasSubList() {
    return Follow().to == Lead::To::Directory;
}

TResourceList& TResourceItem::SubList() {
    if (!subListCache_) {
        const Lead lead = Follow();
        if (lead.to != Lead::To::Directory)
            throw EExeError("ResourceItem is not a list");
        subListCache_ =
            std::make_unique<TResourceList>(OwnerImage(), lead.offset, TypeIdBelow(), owner_.Level() + 1);
    }
    return *subListCache_;
}

// A root item's own identifier is the type; further down, identifiers are names or languages, so
// the type is inherited from the list.
std::uint32_t TResourceItem::TypeIdBelow() const noexcept {
    return owner_.Level() == 0 ? identifier_ : owner_.TypeId();
}

std::span<const std::uint8_t> TResourceItem::Data() {
    const Lead lead = Follow();
    if (lead.to != Lead::To::DataEntry)
        return {};
    const TExeImage& image = OwnerImage();
    const auto file = image.FileBytes();
    const std::uint32_t address = checked::U32(file, lead.offset, kDataEntryCut);
    const std::uint32_t size = checked::U32(file, lead.offset + kDataSizeOffset, kDataEntryCut);
    // The data is taken to lie in the resource section; an address before the section's
    // start would lead out of the file, so it is refused rather than wrapped.
    const std::int64_t offset =
        static_cast<std::int64_t>(image.SectionStart()) + address - image.SectionAddress();
    // With the section at file position 0x400 and address 0x3000, data at 0x3010 lies at 0x410.
    // The sum is signed, so an address below 0x3000 can show as negative here.
    if (offset < 0)
        throw EExeError(kDataCut);
    return checked::Slice(file, static_cast<std::uint64_t>(offset), size, kDataCut);
}

const std::uint8_t* TResourceItem::DataPointer() {
    return Data().data();
}

std::uint32_t TResourceItem::DataLength() {
    // HasSubList is virtual, so an icon group gives 0 here although Data() returns its group
    // entries.
    return HasSubList() ? 0 : static_cast<std::uint32_t>(Data().size());
}

TResourceType TResourceItem::Kind() const noexcept {
    // Type 259 gets the same kind as type 3, while MakeItem looks at the whole number, so the kind
    // alone does not prove an item's class.
    return static_cast<TResourceType>(owner_.TypeId() & 0xFF);
}

TExeImage& TResourceItem::OwnerImage() const noexcept {
    return owner_.SourceImage();
}

std::string TResourceItem::DisplayText() {
    if ((identifier_ & kHighBit) != 0) {
        TExeImage& image = OwnerImage();
        const auto file = image.FileBytes();
        const std::uint64_t name = image.SectionStart() + (identifier_ & kOffsetMask);
        const std::uint16_t units = checked::U16(file, name, kNameCut);
        // The name starts with a 16-bit count of UTF-16 units, not bytes: a count of 5 means 10
        // bytes from name + 2.
        const std::string& text = image.TextOf(checked::Slice(file, name + 2, 2ull * units, kNameCut));
        image.CountText(text.size());
        return text;
    }
    // Small numbers mean standard types only in the root list; below it, 3 is just the name "3".
    if (owner_.Level() == 0 && identifier_ <= kLastStandardType)
        return std::string(ResourceTypeText(static_cast<TResourceType>(identifier_)));
    return std::to_string(identifier_);
}

void TResourceItem::WriteData(std::ostream& out) {
    le::PutBytes(out, Data());
}

bool TResourceItem::StringById(std::int32_t, std::string&) {
    return false;
}
