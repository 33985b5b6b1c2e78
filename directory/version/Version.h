#pragma once
#include <string>

// The string values of an executable file's version resource, read once by the constructor from
// the language of the file's first translation entry. Values the file lacks stay empty.
class TVersion {
public:
    // A file without a version resource is told to the user in a message box; the values stay empty.
    explicit TVersion(const std::string& FileName);

    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string OriginalFilename;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
};
