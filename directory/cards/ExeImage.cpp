#include "directory/cards/ExeImage.h"
#include "directory/cards/CheckedRead.h"
#include "directory/cards/ResourceList.h"
#include "platform/Utf8.h"
#include "platform/Utf16.h"
#include <algorithm>

namespace {

constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kPeHeadersPosition = 60;
constexpr std::uint32_t kPeSignature = 0x4550; // "PE\0\0"
// Signature, file header and the standard 32-bit optional header.
constexpr std::uint64_t kNtHeadersSize = 248;
constexpr std::uint64_t kSectionCountOffset = 6;
constexpr std::uint64_t kOptionalHeaderSizeOffset = 20;
constexpr std::uint64_t kOptionalHeaderOffset = 24;

constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::size_t kSectionNameSize = 8;
constexpr std::uint64_t kSectionAddressOffset = 12;
constexpr std::uint64_t kSectionRawDataOffset = 20;

constexpr const char* kNotPe = "Not a PE (WIN32 Executable) file";
constexpr const char* kSectionTableCut = "The section table lies outside the file";

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A section name ends at its first zero byte or after 8 bytes.
bool SectionNameEquals(std::span<const std::uint8_t> field, std::string_view wanted) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    const auto length = static_cast<std::size_t>(end - field.begin());
    // Lengths are compared first, so a name that merely begins with the wanted one does not match.
    // Letter case is ignored for ASCII only.
    if (length != wanted.size())
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (AsciiUpper(static_cast<char>(field[i])) != AsciiUpper(wanted[i]))
            return false;
    return true;
}

} // namespace

platform::MappedFile TExeImage::Open(const std::string& path) {
    try {
        return platform::MappedFile(path);
    } catch (const platform::MappedFileError& error) {
        // Failure to open gets its own type, so a caller can tell a file whose contents are
        // unknown from one that opened but could not be used.
        if (error.FailedStep() == platform::MappedFileError::Step::Open)
            throw EExeOpenError(error.Message());
        throw EExeError(error.Message());
    }
}

// file_ is opened from sourcePath_ because `path` has been moved from by then, so sourcePath_ must
// be declared before file_ in the class.
TExeImage::TExeImage(std::string path) : sourcePath_(std::move(path)), file_(Open(sourcePath_)) {
    const auto bytes = file_.Bytes();
    if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z')
        throw EExeError("unrecognized file format");
    if (bytes.size() < kDosHeaderSize)
        throw EExeError(kNotPe);
    peHeaders_ = checked::U32(bytes, kPeHeadersPosition, kNotPe);
    // Once this whole range is known to lie in the file, the fixed header fields that
    // LocateSection reads are inside it too.
    checked::Slice(bytes, peHeaders_, kNtHeadersSize, kNotPe);
    if (checked::U32(bytes, peHeaders_, kNotPe) != kPeSignature)
        throw EExeError(kNotPe);
}

TExeImage::~TExeImage() = default;

std::optional<TSectionHeader> TExeImage::LocateSection(std::string_view name) const {
    const auto bytes = file_.Bytes();
    const std::uint16_t count = checked::U16(bytes, peHeaders_ + kSectionCountOffset, kNotPe);
    // The table follows the optional header, whose size the file header gives: 224 bytes for
    // the standard 32-bit header, other sizes for other kinds of image.
    const std::uint16_t optionalSize = checked::U16(bytes, peHeaders_ + kOptionalHeaderSizeOffset, kNotPe);
    // With the PE headers at 128 and an optional header of 224 bytes, the table starts at 376 and
    // its third entry at 456.
    const std::uint64_t table = peHeaders_ + kOptionalHeaderOffset + optionalSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t header = table + i * kSectionHeaderSize;
        // Entries are checked one at a time as they are reached, so a table cut off after the
        // wanted section still serves.
        const auto fields = checked::Slice(bytes, header, kSectionHeaderSize, kSectionTableCut);
        if (SectionNameEquals(fields.first(kSectionNameSize), name))
            return TSectionHeader{header, checked::U32(fields, kSectionAddressOffset, kSectionTableCut),
                                  checked::U32(fields, kSectionRawDataOffset, kSectionTableCut)};
    }
    return std::nullopt;
}

TResourceList& TExeImage::ResourceRoot() {
    // A failure leaves rootCache_ empty, so the next call tries again. The section's start and
    // address are set before the list is made, as its constructor is handed this object.
    if (!rootCache_) {
        const auto section = LocateSection(".rsrc");
        if (!section)
            throw EExeError("No resources in this file.");
        sectionStart_ = section->RawDataOffset;
        sectionAddress_ = section->VirtualAddress;
        rootCache_ = std::make_unique<TResourceList>(*this, sectionStart_, 0, 0);
    }
    return *rootCache_;
}

TResourceItem* TExeImage::IconImagesEntry() {
    // The collecting has to come before the member is read, here and in CursorImagesEntry.
    ResourceRoot().CollectItems();
    return iconImagesEntry_;
}

TResourceItem* TExeImage::CursorImagesEntry() {
    ResourceRoot().CollectItems();
    return cursorImagesEntry_;
}

void TExeImage::CountEntries(std::uint64_t count) {
    // Compared with what is left instead of adding first, so a huge count cannot wrap round: with
    // 10 entries left, 11 are refused and the total stays unchanged.
    if (count > kMaxEntries - entriesMade_)
        throw EExeError("The resource directory holds too many entries");
    entriesMade_ += count;
}

const std::string& TExeImage::TextOf(std::span<const std::uint8_t> units) {
    const auto key = std::make_pair(static_cast<std::uint64_t>(units.data() - FileBytes().data()),
                                    static_cast<std::uint64_t>(units.size()));
    auto found = texts_.find(key);
    if (found == texts_.end())
        found = texts_.emplace(key, platform::Utf8FromUtf16Bytes(units)).first;
    return found->second;
}

// Works like CountEntries, on text length. TextOf does not call it, so fetching a text does not by
// itself add to the total.
void TExeImage::CountText(std::uint64_t length) {
    if (length > kMaxText - textCounted_)
        throw EExeError("The resources hold too much text");
    textCounted_ += length;
}
