#pragma once
#include "platform/UniqueFile.h"
#include <cstddef>
#include <memory>
#include <string>

// Files read and written whole. Errors raise Exception with a message that names the file.
namespace platform {

bool FileExists(const std::string& path);

struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};
FileBytes ReadWholeFile(const std::string& path);

// Renames a file; never replaces an existing `to`.
void RenameFile(const std::string& from, const std::string& to);

// Writes a new file beside `path` ("<path>.new") and, on Commit, flushes it to the disk and puts it in the
// place of `path` in one step (an atomic rename), so that a failure at any point leaves the old file whole.
// Destroyed without a Commit, or after a failed one, it removes the new file and the old one stays.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(const void* data, std::size_t size);
    void Commit();

private:
    std::string path_;
    std::string temp_;
    UniqueFile file_;
};

} // namespace platform
