/*
 * Opens a file, creates a read-only mapping and views all of it, storing each handle in Handles
 * before taking the next step. A failed step throws, and the handles gained so far are released
 * with the member that owns them.
 */
#include "platform/MappedFile.h"
#include "platform/UniqueFile.h"
#include <windows.h>

namespace platform {

namespace {

// Both this and the view use null as the empty value because that is what the system returns on
// failure.
struct MappingTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static void Close(Handle handle) { CloseHandle(handle); }
};
struct ViewTraits {
    using Handle = const void*;
    static Handle Empty() { return nullptr; }
    static void Close(Handle view) { UnmapViewOfFile(view); }
};

} // namespace

// Declared in this order so that destruction unmaps the view, then closes the mapping, then the file.
struct MappedFile::Handles {
    UniqueFile file;
    UniqueHandle<MappingTraits> mapping;
    UniqueHandle<ViewTraits> view;
};

MappedFile::MappedFile(const std::string& path) : handles_(std::make_unique<Handles>()) {
    // Sharing for reading only also keeps others from deleting or renaming the file while it is
    // mapped.
    handles_->file.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handles_->file.Valid())
        throw MappedFileError::CannotOpen(path);

    // The zero sizes mean the file's current length, so an empty file fails at this step.
    handles_->mapping.Reset(CreateFileMappingA(handles_->file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!handles_->mapping.Valid())
        throw MappedFileError::CannotCreateMapping();

    // The view does not tell its length, so it is asked of the file; the limit matters in 32-bit
    // programs.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handles_->file.Get(), &size) ||
        static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX)
        throw MappedFileError::CannotMapView();
    handles_->view.Reset(MapViewOfFile(handles_->mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!handles_->view.Valid())
        throw MappedFileError::CannotMapView();
    bytes_ = {static_cast<const std::uint8_t*>(handles_->view.Get()),
              static_cast<std::size_t>(size.QuadPart)};
}

MappedFile::~MappedFile() = default;

} // namespace platform
