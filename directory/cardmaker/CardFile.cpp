/*
 * Makes a card file by copying a template program and replacing three resources in the copy.
 * WriteCardFile first has the template checked, then works on a temporary file that deletes itself
 * on any failure, and moves it over the target as the last step. Each failing step ends in an
 * exception that names the file.
 */
#include "directory/cardmaker/CardFile.h"
#include "platform/Exception.h"
#include "platform/SystemError.h"
#include "platform/UniqueHandle.h"
#include "viewer/CardResources.h"
#include "winui/Utf16.h"
#include <windows.h>
#include <filesystem>

namespace cardmaker {
namespace {

// Resources are told apart by type, id and language. The check and the replacement use this same
// language, so what is written takes the place of what was found instead of standing beside it.
const WORD Neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
const LPCWSTR RcData = MAKEINTRESOURCEW(10);
const LPCWSTR StringTable = MAKEINTRESOURCEW(6);

using UniqueModule = platform::Unique<HMODULE, &FreeLibrary>;

// A file that is deleted with this object unless it was kept.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty())
            DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return path_; }
    // An empty path is the sign for the destructor to delete nothing.
    void Keep() { path_.clear(); }

private:
    std::wstring path_;
};

bool Replace(HANDLE update, LPCWSTR type, int id, const std::string& bytes) {
    return UpdateResourceW(update, type, MAKEINTRESOURCEW(id), Neutral, const_cast<char*>(bytes.data()),
                           static_cast<DWORD>(bytes.size()));
}

// The reason comes from the thread's last error code, which later system calls may overwrite. The
// message is complete before unwinding deletes the temporary file, so that deletion cannot change
// it.
[[noreturn]] void CannotWrite(const std::string& target) {
    throw platform::Exception("Cannot write the card \"" + target + "\": " + platform::LastErrorText() + ".");
}

} // namespace

std::string CardTemplatePath() {
    std::wstring program(MAX_PATH, L'\0');
    DWORD length;
    // A result equal to the buffer's size means the path was cut, so the buffer is doubled and the
    // call repeated.
    while ((length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()))) ==
           program.size())
        program.resize(program.size() * 2);
    program.resize(length);
    return winui::Utf8FromUtf16((std::filesystem::path(program).parent_path() / L"Viewer.exe").wstring());
}

void CheckCardTemplate(const std::string& templatePath) {
    const std::wstring path = winui::Utf16FromUtf8(templatePath);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw platform::Exception("The card program \"" + templatePath +
                                  "\" is missing: a card is made from a copy of it.");
    // Loaded as data only: the resources can be looked up, but none of the program's code runs.
    // The module is released on return, before WriteCardFile copies the file.
    UniqueModule card(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const bool carriesACard =
        card.Valid() &&
        FindResourceExW(card.Get(), RcData, MAKEINTRESOURCEW(viewer::CardTextsResource), Neutral) &&
        FindResourceExW(card.Get(), RcData, MAKEINTRESOURCEW(viewer::CardPictureResource), Neutral);
    if (!carriesACard)
        throw platform::Exception(
            "\"" + templatePath +
            "\" is not the card program: it holds no card texts and picture to replace.");
}

void WriteCardFile(const std::string& templatePath, const std::string& target, const CardResources& card) {
    CheckCardTemplate(templatePath);
    const std::filesystem::path targetPath(winui::Utf16FromUtf8(target));
    wchar_t partial[MAX_PATH];
    // With 0 as its number the call also creates the file, which reserves the name; the copy below
    // therefore has to be allowed to overwrite it. Being in the target's folder lets the final
    // move be a rename.
    if (!GetTempFileNameW(targetPath.parent_path().c_str(), L"crd", 0, partial))
        CannotWrite(target);
    TemporaryFile copy(partial);
    // A read-only template would give a copy whose resources cannot be replaced.
    if (!CopyFileW(winui::Utf16FromUtf8(templatePath).c_str(), copy.Path().c_str(), FALSE) ||
        !SetFileAttributesW(copy.Path().c_str(), FILE_ATTRIBUTE_NORMAL))
        CannotWrite(target);
    // FALSE keeps the template's other resources.
    HANDLE update = BeginUpdateResourceW(copy.Path().c_str(), FALSE);
    if (!update)
        CannotWrite(target);
    const bool replaced = Replace(update, StringTable, viewer::CardStringBlock, card.Strings) &&
                          Replace(update, RcData, viewer::CardTextsResource, card.Texts) &&
                          Replace(update, RcData, viewer::CardPictureResource, card.Picture);
    // EndUpdateResourceW stands first in the condition so that it runs even after a failed
    // replacement: it closes the handle, and discards the changes when `replaced` is false.
    if (!EndUpdateResourceW(update, !replaced) || !replaced)
        CannotWrite(target);
    if (!MoveFileExW(copy.Path().c_str(), targetPath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        CannotWrite(target);
    // The temporary name no longer exists after the move, so there is nothing left to delete.
    copy.Keep();
}

} // namespace cardmaker
