/*
 * Looks at, renames and cuts files through the system's calls, and keeps numbered backups with
 * code common to both platforms. The backup constructor stores KeepBackups as a function pointer,
 * which Commit calls once the new file is flushed and closed but before it takes the old one's
 * place. KeepBackups gets its copy from KeepCopy, whose own ReplacingFile is made without backups,
 * so the two do not call each other endlessly.
 */
#include "platform/WholeFile.h"
#include "platform/Exception.h"
#include "platform/SystemError.h"
#include "platform/UniqueFile.h"
#include <cerrno>
#include <cstdint>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Files read and written whole but for the replacing writer (ReplacingFile.cpp), and the backups it keeps.
namespace platform {

#ifdef _WIN32

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Any failed query counts as no file, not only a missing name.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
void RenameFile(const std::string& from, const std::string& to) {
    // Without the flag for replacing, the move fails when `to` exists.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        FailOnFile("Cannot rename", from);
}

namespace {

// False where the file system has no links (FAT, many network shares).
bool Link(const std::string& existing, const std::string& name) {
    return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr) != FALSE;
}

// A file already missing counts as removed; any other failure throws.
void RemoveIfThere(const std::string& path) {
    if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        FailOnFile("Cannot remove", path);
}

} // namespace

// A missing file or a folder gives the default FileVersion. Other errors throw, so a file that
// cannot be read is not taken for an absent one.
FileVersion VersionOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        FailOnFile("Cannot read", path);
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {};
    // The time counts units of 100 nanoseconds here but nanoseconds in the POSIX branch, so
    // versions compare only within one platform.
    FileVersion version{.exists = true,
                        .size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                        .writeTime = static_cast<std::int64_t>(
                            (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime)};
    if (version.size < 4)
        return version;
    // Shared every way, so that looking never stands in another program's way.
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER back;
    back.QuadPart = -4;
    unsigned char tail[4];
    DWORD got = 0;
    // Fewer than four bytes also throws, as when the file shrinks after its size was taken.
    if (!file.Valid() || !SetFilePointerEx(file.Get(), back, nullptr, FILE_END) ||
        !ReadFile(file.Get(), tail, sizeof tail, &got, nullptr) || got != sizeof tail)
        FailOnFile("Cannot read", path);
    // The bytes 01 02 03 04 give 0x04030201. The top byte is made unsigned before its shift, which
    // could otherwise reach the sign bit of an int.
    version.lastBytes = tail[0] | tail[1] << 8 | tail[2] << 16 | std::uint32_t(tail[3]) << 24;
    return version;
}

// Works in place, without a temporary file: a 120-byte file with `at` 100 and 30 new bytes ends up
// 130 bytes long.
void ReplaceTail(const std::string& path, std::uint64_t at, const void* data, std::size_t size) {
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(at);
    // SetEndOfFile cuts at the file pointer, so the seek must come first; WriteAll then goes on
    // from that same place.
    if (!file.Valid() || !SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN) || !SetEndOfFile(file.Get()))
        FailOnFile("Cannot write", path);
    WriteAll(file.Get(), data, size, path);
    if (!FlushFileBuffers(file.Get()))
        FailOnFile("Cannot write", path);
}

#else

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
void RenameFile(const std::string& from, const std::string& to) {
    // link + unlink never replaces an existing target, which rename would.
    if (link(from.c_str(), to.c_str()) != 0 || unlink(from.c_str()) != 0)
        FailOnFile("Cannot rename", from);
}

namespace {

// Any failure gives false, and KeepCopy then copies the bytes instead.
bool Link(const std::string& existing, const std::string& name) {
    return link(existing.c_str(), name.c_str()) == 0;
}

void RemoveIfThere(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        FailOnFile("Cannot remove", path);
}

} // namespace

FileVersion VersionOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path before the last is no folder, so the file cannot
        // exist.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        FailOnFile("Cannot read", path);
    }
    if (S_ISDIR(st.st_mode))
        return {};
    FileVersion version{.exists = true,
                        .size = static_cast<std::uint64_t>(st.st_size),
                        .writeTime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (version.size < 4)
        return version;
    UniqueFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    unsigned char tail[4];
    if (!file.Valid() || pread(file.Get(), tail, sizeof tail, static_cast<off_t>(version.size - 4)) != 4)
        FailOnFile("Cannot read", path);
    version.lastBytes = tail[0] | tail[1] << 8 | tail[2] << 16 | std::uint32_t(tail[3]) << 24;
    return version;
}

void ReplaceTail(const std::string& path, std::uint64_t at, const void* data, std::size_t size) {
    UniqueFile file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    // ftruncate does not move the offset, which is 0 after opening; without lseek the data would
    // overwrite the start of the file.
    if (!file.Valid() || ftruncate(file.Get(), static_cast<off_t>(at)) != 0 ||
        lseek(file.Get(), static_cast<off_t>(at), SEEK_SET) < 0)
        FailOnFile("Cannot write", path);
    WriteAll(file.Get(), data, size, path);
    // If fsync fails, close is skipped and `file` still closes the descriptor. Otherwise Release
    // gives it up first, so it is not closed twice.
    if (fsync(file.Get()) != 0 || close(file.Release()) != 0)
        FailOnFile("Cannot write", path);
}

#endif

// A link gives the same file a second name without copying. When Commit later moves a new file
// over `from`, the old contents remain under `to`.
void KeepCopy(const std::string& from, const std::string& to) {
    // Needed for the copying path, where Commit would replace an existing `to`.
    if (FileExists(to))
        throw Exception("Cannot make '" + to + "': a file of that name exists");
    if (Link(from, to))
        return;
    const FileBytes bytes = ReadWholeFile(from);
    ReplacingFile copy(to);
    copy.Write(bytes.data.get(), bytes.size);
    copy.Commit();
}

std::string BackupName(const std::string& path, int n) {
    return path + ".backup" + std::to_string(n);
}

// The new backup is whole under a name of its own before the older ones move up, so an interruption at any
// point loses at most the place of one backup, never a file.
void ReplacingFile::KeepBackups(const std::string& path, int backups) {
    // On a first save there is nothing to back up.
    if (!FileExists(path))
        return;
    const std::string fresh = path + ".backup";
    try {
        RemoveIfThere(fresh); // left by an interrupted save
        KeepCopy(path, fresh);
    } catch (const Exception& e) {
        // The message names backup 1, the place the copy was meant for, not the passing name
        // `fresh`.
        throw Exception("the backup '" + BackupName(path, 1) + "' cannot be written: " + e.Message());
    }
    // Goes from the oldest down, so each name is vacated before it is filled. With 3 backups, 2
    // replaces 3, 1 becomes 2, and `fresh` then becomes 1; a missing number is passed over.
    for (int n = backups; n > 1; --n)
        if (FileExists(BackupName(path, n - 1)))
            MoveOver(BackupName(path, n - 1), BackupName(path, n));
    MoveOver(fresh, BackupName(path, 1));
}

// The delegated constructor has already created the temporary file; only a positive count installs
// KeepBackups here.
ReplacingFile::ReplacingFile(const std::string& path, int backups) : ReplacingFile(path) {
    backups_ = backups;
    if (backups > 0)
        keepBackups_ = &KeepBackups;
}

} // namespace platform
