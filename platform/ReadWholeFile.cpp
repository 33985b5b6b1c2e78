/*
 * Loads a whole file into one buffer: it opens the file, takes its size, allocates that much and
 * lets ForEachSlice fill the ranges with positioned reads on one shared handle. The size is taken
 * once, so bytes added later are not read, and an end met too early is an error. A failure on any
 * slice's thread reaches the caller as an exception once all slices have ended.
 */
#include "platform/Exception.h"
#include "platform/Parallel.h"
#include "platform/SystemError.h"
#include "platform/UniqueFile.h"
#include "platform/WholeFile.h"
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Kept apart from the writer (ReplacingFile.cpp): reading in slices needs threads, which a program that only
// writes files (the card) does not link.
namespace platform {
namespace {

// A large file is read in slices at once: most of a read's time is the system's work on the pages it fills,
// which threads share out.
constexpr std::size_t kMinimumReadSlice = 1u << 24;

[[noreturn]] void BecameShorter(const std::string& path) {
    throw Exception("Cannot read '" + path + "': the file became shorter while it was read");
}

} // namespace

#ifdef _WIN32

FileBytes ReadWholeFile(const std::string& path) {
    // Sharing for reading only keeps other programs from opening the file for writing meanwhile.
    UniqueFile owner(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!owner.Valid())
        FailOnFile("Cannot open", path);
    const HANDLE file = owner.Get();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        FailOnFile("Cannot read", path);
    // On a 32-bit build the limit is 2147483647 bytes. Checking first keeps the casts to size_t
    // below from cutting the size.
    if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    // The buffer starts uninitialised, which saves a pass of zeroing; it is returned only after
    // the slices have filled every byte.
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size.QuadPart)),
                    static_cast<std::size_t>(size.QuadPart)};
    // A 40 MiB file gives 40 / 16 = 2 slices of 20 MiB, if MemorySlices allows two; below 32 MiB
    // the calling thread reads alone.
    ForEachSlice(bytes.size, MemorySlices(), kMinimumReadSlice, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t done = first; done < last;) {
            // The offset travels with each call, so the threads do not depend on the handle's
            // shared file pointer. At 5 GiB, OffsetHigh is 1 and Offset is 1073741824.
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(std::uint64_t(done) & 0xFFFFFFFFu);
            at.OffsetHigh = static_cast<DWORD>(std::uint64_t(done) >> 32);
            DWORD got = 0;
            const auto want = static_cast<DWORD>(std::min(kIoChunk, last - done));
            if (!ReadFile(file, bytes.data.get() + done, want, &got, &at)) {
                // A read given an offset at or past the end may fail with this code instead of
                // returning no bytes; both mean the same here.
                if (GetLastError() == ERROR_HANDLE_EOF)
                    BecameShorter(path);
                FailOnFile("Cannot read", path);
            }
            if (got == 0)
                BecameShorter(path);
            done += got;
        }
    });
    return bytes;
}

#else

FileBytes ReadWholeFile(const std::string& path) {
    UniqueFile owner(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!owner.Valid())
        FailOnFile("Cannot open", path);
    const int fd = owner.Get();
    struct stat st;
    if (fstat(fd, &st) != 0)
        FailOnFile("Cannot read", path);
    // Opening a folder for reading succeeds on POSIX systems, so it has to be refused here.
    if (S_ISDIR(st.st_mode))
        throw Exception("Cannot open '" + path + "': it is a folder");
    if (static_cast<unsigned long long>(st.st_size) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(st.st_size)),
                    static_cast<std::size_t>(st.st_size)};
    ForEachSlice(bytes.size, MemorySlices(), kMinimumReadSlice, [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t done = first; done < last;) {
            // pread leaves the descriptor's own offset alone, so threads can share it. It may
            // return fewer bytes than asked for, hence the loop.
            const ssize_t got =
                pread(fd, bytes.data.get() + done, std::min(kIoChunk, last - done), static_cast<off_t>(done));
            // A signal came before any data was read: the same range is asked for again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                FailOnFile("Cannot read", path);
            if (got == 0)
                BecameShorter(path);
            done += static_cast<std::size_t>(got);
        }
    });
    return bytes;
}

#endif

} // namespace platform
