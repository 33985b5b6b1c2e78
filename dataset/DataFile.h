#pragma once
#include "dataset/Field.h"
#include "platform/Utf8.h"
#include "platform/WholeFile.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dataset {

// The table file's layout, docs/data-file.md: header, field descriptions, packed records, CRC-32.
struct TableImage {
    int codePage = platform::kUtf8CodePage;     // of the texts in `bytes`: always UTF-8 once parsed
    int fileCodePage = platform::kUtf8CodePage; // as the file gave it
    std::vector<FieldDef> fields;
    // The file's bytes, in the pieces it was read in, and copies of the records that lay across two of them:
    // `records` point into these.
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<const char*> records; // packed records (Record.h), in file order
};

// Checks every count, length and value against the file before it is trusted and takes the file apart. A
// fault raises EDamagedFile "Cannot load '<name>': <fault>". The texts of a Windows-1252 file come out
// converted to UTF-8; any code page but these two is refused.
TableImage ParseTable(std::unique_ptr<char[]> bytes, std::size_t size, const std::string& name);
// The same over the file's `size` bytes in pieces of `pieceBytes` each but the last.
TableImage ParseTable(std::vector<platform::FileBytes> pieces, std::size_t pieceBytes, std::size_t size,
                      const std::string& name);
// Reads the file in pieces of `pieceBytes` (platform::ReadFileInPieces), so that a table needs no one free
// block of its size in the address space, then ParseTable.
constexpr std::size_t kTablePieceBytes = std::size_t(64) << 20;
TableImage ReadTable(const std::string& path, std::size_t pieceBytes = kTablePieceBytes);

// Writes the whole table beside `path`, then replaces `path` with it in one step, keeping the `backups` last
// versions beside it (platform::ReplacingFile). A failure raises EDataFileError "Cannot save '<path>': <fault>"
// and leaves the old file as it was.
// `records` is visited once, in the order written, with a visitor taking each packed record: so a save of
// millions needs no list of them, only a buffer of fixed size.
struct RecordsToWrite {
    RecordsToWrite(const std::vector<const char*>& records); // NOLINT: a list converts
    RecordsToWrite(std::size_t records, std::function<void(const std::function<void(const char*)>&)> visit)
        : count(records), forEach(std::move(visit)) {}
    std::size_t count;
    std::function<void(const std::function<void(const char*)>&)> forEach;
};
void WriteTable(const std::string& path, int codePage, const std::vector<FieldDef>& fields,
                const RecordsToWrite& records, int backups = 0);

// Raises EDataSetError for definitions no table can have: none, more than kMaxFields, an empty, overlong or
// duplicate name, a string size outside 1..65535.
constexpr std::size_t kMaxFields = 1024;
void CheckFieldDefs(const std::vector<FieldDef>& fields);

} // namespace dataset
