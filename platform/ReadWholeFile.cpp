/*
 * Reads a file into memory on several threads, each filling its own range of bytes.
 * ReadFileInPieces takes the size once, allocates every piece for it and then lets ForEachSlice
 * divide the bytes. Each slice calls ReadAt with an explicit offset, so the threads can share one
 * handle without relying on its file position. ReadWholeFile is the same read with a single piece.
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
#include <vector>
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

// The file opened for reading, with its size; and one read at an offset, which returns the bytes read (0 at
// the end). Each raises naming `path`.
struct OpenFile {
    UniqueFile owner;
    std::size_t size = 0;
};

#ifdef _WIN32

OpenFile OpenToRead(const std::string& path) {
    // Sharing for reading only keeps other programs from writing to the file while it is being
    // read.
    UniqueFile owner(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!owner.Valid())
        FailOnFile("Cannot open", path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(owner.Get(), &size))
        FailOnFile("Cannot read", path);
    if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    return {std::move(owner), static_cast<std::size_t>(size.QuadPart)};
}

std::size_t ReadAt(const OpenFile& file, std::size_t offset, char* into, std::size_t want,
                   const std::string& path) {
    OVERLAPPED at{};
    // The offset is widened to 64 bits first, because shifting a 32-bit size_t by 32 would be
    // undefined.
    at.Offset = static_cast<DWORD>(std::uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(std::uint64_t(offset) >> 32);
    DWORD got = 0;
    if (!ReadFile(file.owner.Get(), into, static_cast<DWORD>(want), &got, &at)) {
        // A read at an offset past the end fails with this error; returning 0 matches what pread
        // gives.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        FailOnFile("Cannot read", path);
    }
    return got;
}

#else

OpenFile OpenToRead(const std::string& path) {
    UniqueFile owner(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!owner.Valid())
        FailOnFile("Cannot open", path);
    struct stat st;
    if (fstat(owner.Get(), &st) != 0)
        FailOnFile("Cannot read", path);
    // Opening a folder read-only succeeds here, so it has to be turned away by its mode.
    if (S_ISDIR(st.st_mode))
        throw Exception("Cannot open '" + path + "': it is a folder");
    if (static_cast<unsigned long long>(st.st_size) > std::numeric_limits<std::size_t>::max() / 2)
        throw Exception("Cannot read '" + path + "': the file is too large");
    return {std::move(owner), static_cast<std::size_t>(st.st_size)};
}

std::size_t ReadAt(const OpenFile& file, std::size_t offset, char* into, std::size_t want,
                   const std::string& path) {
    for (;;) {
        const ssize_t got = pread(file.owner.Get(), into, want, static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A signal may interrupt the read before any byte arrives; the same read is then tried
        // again.
        if (errno != EINTR)
            FailOnFile("Cannot read", path);
    }
}

#endif

} // namespace

std::vector<FileBytes> ReadFileInPieces(const std::string& path, std::size_t pieceBytes) {
    const OpenFile file = OpenToRead(path);
    // A piece size of 0 would keep the loop below from advancing and divide by zero in the slices.
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    std::vector<FileBytes> pieces;
    // The sum cannot wrap: OpenToRead limits the size to half the range, and a larger pieceBytes
    // ends the loop after one piece.
    for (std::size_t at = 0; at < file.size; at += pieceBytes) {
        const std::size_t size = std::min(pieceBytes, file.size - at);
        pieces.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    }
    ForEachSlice(file.size, MemorySlices(), kMinimumReadSlice,
                 [&](std::size_t, std::size_t first, std::size_t last) {
                     // A slice may cross pieces, so each read stops at the nearest end. With
                     // pieces of 10 bytes and done at 8, want is at most 2; the next read starts
                     // at byte 0 of piece 1.
                     for (std::size_t done = first; done < last;) {
                         FileBytes& piece = pieces[done / pieceBytes];
                         const std::size_t inPiece = done % pieceBytes;
                         const std::size_t want = std::min({kIoChunk, last - done, piece.size - inPiece});
                         const std::size_t got = ReadAt(file, done, piece.data.get() + inPiece, want, path);
                         // No bytes before the slice's end means the file was cut after its size
                         // was taken; going on would loop forever.
                         if (got == 0)
                             BecameShorter(path);
                         done += got;
                     }
                 });
    return pieces;
}

FileBytes ReadWholeFile(const std::string& path) {
    std::vector<FileBytes> pieces = ReadFileInPieces(path, std::numeric_limits<std::size_t>::max());
    // An empty file has no pieces, so it gets a one-byte buffer and size 0, which keeps data
    // non-null.
    return pieces.empty() ? FileBytes{std::make_unique<char[]>(1), 0} : std::move(pieces.front());
}

} // namespace platform
