#pragma once
#include "platform/Exception.h"
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Raised when a file cannot be opened or mapped; the message says which step failed.
class MappedFileError : public Exception {
public:
    enum class Step { Open, Mapping, View };
    MappedFileError(std::string message, Step step) : Exception(std::move(message)), step_(step) {}
    static MappedFileError CannotOpen(const std::string& path) {
        return MappedFileError("Couldn't open: " + path, Step::Open);
    }
    static MappedFileError CannotCreateMapping() { return {"CreateFileMapping failed", Step::Mapping}; }
    static MappedFileError CannotMapView() { return {"MapViewOfFile failed", Step::View}; }
    // Open: the file is missing, locked or not allowed, so nothing is known of what it holds.
    Step FailedStep() const noexcept { return step_; }

private:
    Step step_;
};

// A whole file mapped read-only into memory. While it lives, other programs may read the file
// but not write it (where the system can enforce that). The bytes stay valid until destruction.
class MappedFile {
public:
    // Raises MappedFileError: CannotOpen, CannotCreateMapping (also for an empty file, which
    // cannot be mapped) or CannotMapView.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const noexcept { return bytes_; }

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::span<const std::uint8_t> bytes_;
};

} // namespace platform
