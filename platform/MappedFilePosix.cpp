#include "platform/MappedFile.h"
#include "platform/UniqueFile.h"
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

struct MappedFile::Handles {
    void* view = MAP_FAILED;
    std::size_t length = 0;
    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (view != MAP_FAILED)
            ::munmap(view, length);
    }
};

MappedFile::MappedFile(const std::string& path) : handles_(std::make_unique<Handles>()) {
    // Non-blocking so that a named pipe cannot stall the open; only regular files are mapped,
    // as on Windows, where a folder or a device cannot be opened this way either.
    UniqueFile fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw MappedFileError::CannotOpen(path);
    if (info.st_size == 0)
        throw MappedFileError::CannotCreateMapping();
    if (static_cast<std::uintmax_t>(info.st_size) > SIZE_MAX)
        throw MappedFileError::CannotMapView();

    const auto length = static_cast<std::size_t>(info.st_size);
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (view == MAP_FAILED)
        throw MappedFileError::CannotMapView();
    handles_->view = view;
    handles_->length = length;
    bytes_ = {static_cast<const std::uint8_t*>(view), length};
}

MappedFile::~MappedFile() = default;

} // namespace platform
