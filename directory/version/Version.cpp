/*
 * Loads a file's version resource into one memory block, takes the first language and code page
 * pair from its translation table, and reads ten named strings stored under that pair into the
 * members. A step that fails ends the constructor early with the members still empty. Only a
 * resource size of zero is also reported in a message box.
 */
#include "directory/version/Version.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The zero-terminated text at a path of the block, or empty when the block has none.
std::string queryText(std::vector<char>& block, const std::string& path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || !value || length == 0)
        return {};
    const char* text = static_cast<const char*>(value);
    size_t n = 0;
    // The reported length bounds the scan, so a value stored without a terminating zero still ends
    // inside the block.
    while (n < length && text[n])
        ++n;
    return std::string(text, n);
}

} // namespace

TVersion::TVersion(const std::string& FileName) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(FileName.c_str(), &handle);
    if (size == 0) {
        winui::seam().ShowInformation(GetActiveWindow(), "No Version resource available.",
                                      winui::app().Title());
        return;
    }
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(FileName.c_str(), handle, size, block.data()))
        return;

    void* table = nullptr;
    UINT tableLength = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &table, &tableLength) || !table ||
        tableLength < sizeof(DWORD))
        return;
    // One entry: the language in the low word, the code page in the high word; the key is language then code
    // page.
    DWORD entry = 0;
    // Copying the bytes makes no assumption about the alignment of the pointer into the block.
    std::memcpy(&entry, table, sizeof entry);
    char key[9];
    // Language 0x0409 with code page 0x04E4 gives "040904E4": eight digits and the terminating
    // zero fill the nine bytes of the key.
    std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(LOWORD(entry)),
                  static_cast<unsigned>(HIWORD(entry)));
    const std::string prefix = std::string("\\StringFileInfo\\") + key + "\\";

    struct Value {
        const char* name;
        std::string TVersion::*member;
    };
    const Value values[] = {
        {"CompanyName", &TVersion::CompanyName},
        {"FileDescription", &TVersion::FileDescription},
        {"FileVersion", &TVersion::FileVersion},
        {"InternalName", &TVersion::InternalName},
        {"LegalCopyright", &TVersion::LegalCopyright},
        {"OriginalFilename", &TVersion::OriginalFilename},
        {"ProductName", &TVersion::ProductName},
        {"ProductVersion", &TVersion::ProductVersion},
        {"Comments", &TVersion::Comments},
        {"LegalTrademarks", &TVersion::LegalTrademarks},
    };
    // A name the block lacks yields an empty string, so one absent value does not stop the others.
    for (const Value& v : values)
        this->*v.member = queryText(block, prefix + v.name);
}
