#pragma once
#include "directory/cards/ExeError.h"
#include "platform/MappedFile.h"
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TResourceList;
class TResourceItem;

// Where a section header says its section lies.
struct TSectionHeader {
    std::uint64_t HeaderOffset;   // of the 40-byte header in the file
    std::uint32_t VirtualAddress; // relative virtual address of the section
    std::uint32_t RawDataOffset;  // file position of the section's data
};

// A 32-bit Windows executable opened read-only and mapped, with its resource directory as a tree
// of lists and items that is built lazily, one level at a time, and kept until the image is
// destroyed. Everything in the tree points into the mapping and lives no longer than the image.
//
// The file may come from a stranger: every offset is checked against the file before it is
// read, the walk stops at the language level, and a tree with more entries or more text than any
// real program holds is refused, so a hostile file ends in EExeError, never in a crash or a hang.
class TExeImage {
public:
    // Opens, maps and checks the headers. Raises EExeOpenError "Couldn't open: " + path, EExeError
    // "CreateFileMapping failed", "MapViewOfFile failed", "unrecognized file format" or
    // "Not a PE (WIN32 Executable) file".
    explicit TExeImage(std::string path);
    ~TExeImage();
    TExeImage(const TExeImage&) = delete;
    TExeImage& operator=(const TExeImage&) = delete;

    const std::string& SourcePath() const noexcept { return sourcePath_; }

    // The root list of resource types, made on the first call. Raises EExeError "No resources
    // in this file." when there is no ".rsrc" section.
    TResourceList& ResourceRoot();

    // The first section header whose name equals name, over at most 8 bytes and ignoring the
    // case of A..Z.
    std::optional<TSectionHeader> LocateSection(std::string_view name) const;

    // The root items of the single icon and cursor images, kept out of the root list; null
    // when the file has none. Icon and cursor groups find their images below them. The first
    // call collects the root list.
    TResourceItem* IconImagesEntry();
    TResourceItem* CursorImagesEntry();

    // For the lists and items of the tree.
    std::span<const std::uint8_t> FileBytes() const noexcept { return file_.Bytes(); }
    std::uint64_t SectionStart() const noexcept { return sectionStart_; }
    std::uint32_t SectionAddress() const noexcept { return sectionAddress_; }
    // Accounts for entries about to be made; raises EExeError past the limit of one image.
    void CountEntries(std::uint64_t count);
    // A UTF-16 text of the file in the ANSI code page, converted once however many entries share
    // it. The reference lives as long as the image.
    const std::string& TextOf(std::span<const std::uint8_t> units);
    // Accounts for text about to be handed out (a name, a string, a listing line), counted every
    // time: entries may share one long text. Raises EExeError past the limit of one image.
    void CountText(std::uint64_t length);
    void HoldAsideIconImages(TResourceItem& item) noexcept { iconImagesEntry_ = &item; }
    void HoldAsideCursorImages(TResourceItem& item) noexcept { cursorImagesEntry_ = &item; }

    // No real program comes near this many directory entries; a hostile file may claim billions.
    static constexpr std::uint64_t kMaxEntries = 65536;
    // Characters handed out by the tree of one image; far above what the largest real program gives.
    static constexpr std::uint64_t kMaxText = std::uint64_t(1) << 24;

private:
    static platform::MappedFile Open(const std::string& path);

    std::string sourcePath_;
    platform::MappedFile file_;
    std::uint64_t peHeaders_ = 0;
    std::unique_ptr<TResourceList> rootCache_;
    TResourceItem* iconImagesEntry_ = nullptr;
    TResourceItem* cursorImagesEntry_ = nullptr;
    std::uint64_t sectionStart_ = 0;
    std::uint32_t sectionAddress_ = 0;
    std::uint64_t entriesMade_ = 0;
    std::uint64_t textCounted_ = 0;
    // Converted texts by file offset and length in bytes.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> texts_;
};
