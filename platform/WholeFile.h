#pragma once
#include "platform/UniqueFile.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Files read and written whole. Errors raise Exception with a message that names the file.
namespace platform {

// The most one read or write call is given: small enough for every system.
inline constexpr std::size_t kIoChunk = 1u << 24;

// Writes all of `data` at the file's position, in chunks of kIoChunk; a failure raises naming `path`.
void WriteAll(FileTraits::Handle file, const void* data, std::size_t size, const std::string& path);

bool FileExists(const std::string& path);

struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};
FileBytes ReadWholeFile(const std::string& path);
// The file in pieces of `pieceBytes` each but the last (none for an empty file), read as ReadWholeFile
// reads: a file larger than any one free block of the address space still fits.
std::vector<FileBytes> ReadFileInPieces(const std::string& path, std::size_t pieceBytes);

// Renames a file; never replaces an existing `to`.
void RenameFile(const std::string& from, const std::string& to);

// A second name for a file's contents, made without touching the file: another link to it where the file system
// has links, else a flushed copy. Never replaces an existing `to`.
void KeepCopy(const std::string& from, const std::string& to);

// What tells one version of a file from another without reading it: its size, its last write time and its
// last four bytes (a file that ends in its own checksum changes them with every change of content).
struct FileVersion {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
    std::uint32_t lastBytes = 0;
    bool operator==(const FileVersion&) const = default;
};
// A folder counts as no file, as for FileExists.
FileVersion VersionOf(const std::string& path);

// The n-th backup of `path` (1 the newest): "<path>.backup<n>".
std::string BackupName(const std::string& path, int n);

// Puts `from` in the place of `to` in one step, replacing it.
void MoveOver(const std::string& from, const std::string& to);

// Writes `data` into the existing file at byte `at`, dropping whatever followed, and flushes it to the disk
// before returning: what a journal appends after its last complete record. A failure raises and may leave a
// part of `data` after `at`.
void ReplaceTail(const std::string& path, std::uint64_t at, const void* data, std::size_t size);

// Writes a new file beside `path` ("<path>.new") and, on Commit, flushes it to the disk and puts it in the
// place of `path` in one step (an atomic rename), so that a failure at any point leaves the old file whole.
// Destroyed without a Commit, or after a failed one, it removes the new file and the old one stays.
//
// With `backups` above 0, Commit first keeps the file it replaces as backup 1, backup 1 as backup 2 and so on,
// the oldest beyond `backups` dropped. The new backup is made (KeepCopy) before anything is renamed, so `path`
// is there and whole at every moment; a backup that cannot be made fails the Commit with the old file and the
// earlier backups as they were. The backups are code of their own, which a program that keeps none does not
// link: only the constructor that takes `backups` brings them.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    ReplacingFile(const std::string& path, int backups);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(const void* data, std::size_t size);
    void Commit();

private:
    void FlushAndClose();
    static void KeepBackups(const std::string& path, int backups);

    std::string path_;
    std::string temp_;
    int backups_ = 0;
    void (*keepBackups_)(const std::string& path, int backups) = nullptr;
    UniqueFile file_;
};

} // namespace platform
