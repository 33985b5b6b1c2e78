#pragma once
#include "dataset/Field.h"
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dataset {

// The table file's layout, docs/data-file.md: header, field descriptions, packed records, CRC-32.
struct TableImage {
    int codePage = 1252;
    std::vector<FieldDef> fields;
    std::unique_ptr<char[]> bytes;    // the whole file; `records` point into it
    std::vector<const char*> records; // packed records (Record.h), in file order
};

// Checks every count, length and value against the file before it is trusted and takes the file apart. A
// fault raises EDamagedFile "Cannot load '<name>': <fault>".
TableImage ParseTable(std::unique_ptr<char[]> bytes, std::size_t size, const std::string& name);
TableImage ReadTable(const std::string& path);

// Writes the whole table beside `path`, then replaces `path` with it in one step, keeping the `backups` last
// versions beside it (platform::ReplacingFile). A failure raises EDataFileError "Cannot save '<path>': <fault>"
// and leaves the old file as it was.
void WriteTable(const std::string& path, int codePage, const std::vector<FieldDef>& fields,
                const std::vector<const char*>& records, int backups = 0);

// Raises EDataSetError for definitions no table can have: none, more than kMaxFields, an empty, overlong or
// duplicate name, a string size outside 1..65535.
constexpr std::size_t kMaxFields = 1024;
void CheckFieldDefs(const std::vector<FieldDef>& fields);

} // namespace dataset
