#include "platform/Exception.h"
#include "platform/SystemError.h"
#include "platform/UniqueFile.h"
#include "platform/WholeFile.h"
#include <algorithm>
#include <cerrno>
#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

// Kept apart from the backups (WholeFile.cpp): a program that keeps none (the card) links only this.
namespace platform {
#ifdef _WIN32

// A rename within one volume, atomic on NTFS; write-through returns only once it is on the disk.
void MoveOver(const std::string& from, const std::string& to) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        FailOnFile("Cannot replace", to);
}

namespace {

void SyncFolderOf(const std::string&) {}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), temp_(path + ".new") {
    file_.Reset(
        CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.Valid())
        FailOnFile("Cannot create", temp_);
}

void WriteAll(FileTraits::Handle file, const void* data, std::size_t size, const std::string& path) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD wrote = 0;
        const auto want = static_cast<DWORD>(std::min(kIoChunk, size));
        if (!WriteFile(file, p, want, &wrote, nullptr) || wrote == 0)
            FailOnFile("Cannot write", path);
        p += wrote;
        size -= wrote;
    }
}

void ReplacingFile::FlushAndClose() {
    if (!FlushFileBuffers(file_.Get()))
        FailOnFile("Cannot write", temp_);
    file_.Reset();
}

// The file is closed before the new one is removed, which an open file would prevent.
ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temp_.empty())
        DeleteFileA(temp_.c_str());
}

#else

void MoveOver(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0)
        FailOnFile("Cannot replace", to);
}

namespace {

// Renames reach the disk with their folder.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), temp_(path + ".new") {
    file_.Reset(open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file_.Valid())
        FailOnFile("Cannot create", temp_);
}

void WriteAll(FileTraits::Handle fd, const void* data, std::size_t size, const std::string& path) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t wrote = write(fd, p, std::min(kIoChunk, size));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            FailOnFile("Cannot write", path);
        p += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

void ReplacingFile::FlushAndClose() {
    if (fsync(file_.Get()) != 0)
        FailOnFile("Cannot write", temp_);
    // Closed by hand: a failed close may have lost the data.
    if (close(file_.Release()) != 0)
        FailOnFile("Cannot write", temp_);
}

ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temp_.empty())
        unlink(temp_.c_str());
}

#endif

void ReplacingFile::Write(const void* data, std::size_t size) {
    WriteAll(file_.Get(), data, size, temp_);
}

void ReplacingFile::Commit() {
    FlushAndClose();
    if (keepBackups_)
        keepBackups_(path_, backups_);
    MoveOver(temp_, path_);
    temp_.clear();
    SyncFolderOf(path_);
}

} // namespace platform
