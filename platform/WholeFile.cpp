#include "platform/WholeFile.h"
#include "platform/Exception.h"
#include "platform/UniqueFile.h"
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef _WIN32
std::string LastErrorText() {
    const DWORD code = GetLastError();
    char buffer[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             buffer, sizeof buffer, nullptr);
    while (n > 0 &&
           (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ' || buffer[n - 1] == '.'))
        --n;
    return n > 0 ? std::string(buffer, n) : "system error " + std::to_string(code);
}
#else
std::string LastErrorText() {
    return std::strerror(errno);
}
#endif

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw Exception(what + " '" + path + "': " + LastErrorText());
}

// Chunks small enough for one read or write call on every system.
constexpr std::size_t kChunk = 1u << 24;

} // namespace

#ifdef _WIN32

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileBytes ReadWholeFile(const std::string& path) {
    UniqueFile owner(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!owner.Valid())
        Fail("Cannot open", path);
    const HANDLE file = owner.Get();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        Fail("Cannot read", path);
    if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size.QuadPart)),
                    static_cast<std::size_t>(size.QuadPart)};
    for (std::size_t done = 0; done < bytes.size;) {
        DWORD got = 0;
        const auto want = static_cast<DWORD>(std::min(kChunk, bytes.size - done));
        if (!ReadFile(file, bytes.data.get() + done, want, &got, nullptr))
            Fail("Cannot read", path);
        if (got == 0)
            throw Exception("Cannot read '" + path + "': the file became shorter while it was read");
        done += got;
    }
    return bytes;
}

void RenameFile(const std::string& from, const std::string& to) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        Fail("Cannot rename", from);
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), temp_(path + ".new") {
    file_.Reset(
        CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.Valid())
        Fail("Cannot create", temp_);
}

void ReplacingFile::Write(const void* data, std::size_t size) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD wrote = 0;
        const auto want = static_cast<DWORD>(std::min(kChunk, size));
        if (!WriteFile(file_.Get(), p, want, &wrote, nullptr) || wrote == 0)
            Fail("Cannot write", temp_);
        p += wrote;
        size -= wrote;
    }
}

void ReplacingFile::Commit() {
    if (!FlushFileBuffers(file_.Get()))
        Fail("Cannot write", temp_);
    file_.Reset();
    // A rename within one volume, atomic on NTFS; write-through returns only once it is on the disk.
    if (!MoveFileExA(temp_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail("Cannot replace", path_);
    temp_.clear();
}

// The file is closed before the new one is removed, which an open file would prevent.
ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temp_.empty())
        DeleteFileA(temp_.c_str());
}

#else

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FileBytes ReadWholeFile(const std::string& path) {
    UniqueFile owner(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!owner.Valid())
        Fail("Cannot open", path);
    const int fd = owner.Get();
    struct stat st;
    if (fstat(fd, &st) != 0)
        Fail("Cannot read", path);
    if (S_ISDIR(st.st_mode))
        throw Exception("Cannot open '" + path + "': it is a folder");
    if (static_cast<unsigned long long>(st.st_size) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(st.st_size)),
                    static_cast<std::size_t>(st.st_size)};
    for (std::size_t done = 0; done < bytes.size;) {
        const ssize_t got = read(fd, bytes.data.get() + done, std::min(kChunk, bytes.size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail("Cannot read", path);
        if (got == 0)
            throw Exception("Cannot read '" + path + "': the file became shorter while it was read");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

void RenameFile(const std::string& from, const std::string& to) {
    // link + unlink never replaces an existing target, which rename would.
    if (link(from.c_str(), to.c_str()) != 0 || unlink(from.c_str()) != 0)
        Fail("Cannot rename", from);
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), temp_(path + ".new") {
    file_.Reset(open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file_.Valid())
        Fail("Cannot create", temp_);
}

void ReplacingFile::Write(const void* data, std::size_t size) {
    auto p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t wrote = write(file_.Get(), p, std::min(kChunk, size));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            Fail("Cannot write", temp_);
        p += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

void ReplacingFile::Commit() {
    if (fsync(file_.Get()) != 0)
        Fail("Cannot write", temp_);
    // Closed by hand: a failed close may have lost the data.
    if (close(file_.Release()) != 0)
        Fail("Cannot write", temp_);
    if (rename(temp_.c_str(), path_.c_str()) != 0)
        Fail("Cannot replace", path_);
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const std::size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

ReplacingFile::~ReplacingFile() {
    file_.Reset();
    if (!temp_.empty())
        unlink(temp_.c_str());
}

#endif

} // namespace platform
