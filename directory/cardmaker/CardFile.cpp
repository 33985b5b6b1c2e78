#include "directory/cardmaker/CardFile.h"
#include "directory/cardmaker/TemplateSignature.h"
#include "platform/Exception.h"
#include "platform/SystemError.h"
#include "platform/UniqueHandle.h"
#include "card/ResourceIds.h"
#include "platform/Utf16.h"
#include <windows.h>
#include <filesystem>
#include <utility>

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

// The resource update of a file, discarded unless committed. Discarding clears the last error, so a failure is
// reported (its message made) before the update is discarded on the way out.
class ResourceUpdate {
public:
    explicit ResourceUpdate(const std::wstring& path) : update_(BeginUpdateResourceW(path.c_str(), FALSE)) {}
    ~ResourceUpdate() {
        if (update_)
            EndUpdateResourceW(update_, TRUE);
    }
    ResourceUpdate(const ResourceUpdate&) = delete;
    ResourceUpdate& operator=(const ResourceUpdate&) = delete;
    bool Valid() const { return update_ != nullptr; }
    bool Replace(LPCWSTR type, int id, const std::string& bytes) {
        return UpdateResourceW(update_, type, MAKEINTRESOURCEW(id), Neutral, const_cast<char*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()));
    }
    bool Commit() { return EndUpdateResourceW(std::exchange(update_, nullptr), FALSE); }

private:
    HANDLE update_;
};

// Reads the error of the call that just failed, so nothing may run between that call and this one. A call that
// failed without saying why (Wine's resource update, for one) is reported as such, not as a success.
[[noreturn]] void CannotWrite(const std::string& target) {
    const std::string why = GetLastError() == ERROR_SUCCESS ? "the system refused it without saying why"
                                                            : platform::LastErrorText();
    throw platform::Exception("Cannot write the card \"" + target + "\": " + why + ".");
}

} // namespace

std::string CardTemplatePath() {
    std::wstring program(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()))) ==
           program.size())
        program.resize(program.size() * 2);
    program.resize(length);
    return platform::Utf8FromUtf16((std::filesystem::path(program).parent_path() / L"Viewer.exe").wstring());
}

void CheckCardTemplate(const std::string& templatePath) {
    const std::wstring path = platform::Utf16FromUtf8(templatePath);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw platform::Exception("The card program \"" + templatePath +
                                  "\" is missing: a card is made from a copy of it.");
    UniqueModule card(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const bool carriesACard =
        card.Valid() &&
        FindResourceExW(card.Get(), RcData, MAKEINTRESOURCEW(cardfile::CardTextsResource), Neutral) &&
        FindResourceExW(card.Get(), RcData, MAKEINTRESOURCEW(cardfile::CardPictureResource), Neutral);
    if (!carriesACard)
        throw platform::Exception(
            "\"" + templatePath +
            "\" is not the card program: it holds no card texts and picture to replace.");
}

void WriteCardFile(const std::string& templatePath, const std::string& target, const CardResources& card) {
    CheckCardTemplate(templatePath);
    const std::filesystem::path targetPath(platform::Utf16FromUtf8(target));
    wchar_t partial[MAX_PATH];
    if (!GetTempFileNameW(targetPath.parent_path().c_str(), L"crd", 0, partial))
        CannotWrite(target);
    TemporaryFile copy(partial);
    // A read-only template would give a copy whose resources cannot be replaced.
    if (!CopyFileW(platform::Utf16FromUtf8(templatePath).c_str(), copy.Path().c_str(), FALSE) ||
        !SetFileAttributesW(copy.Path().c_str(), FILE_ATTRIBUTE_NORMAL))
        CannotWrite(target);
    StripSignature(copy.Path(), templatePath);
    {
        ResourceUpdate update(copy.Path());
        if (!update.Valid() || !update.Replace(StringTable, cardfile::CardStringBlock, card.Strings) ||
            !update.Replace(RcData, cardfile::CardTextsResource, card.Texts) ||
            !update.Replace(RcData, cardfile::CardPictureResource, card.Picture) ||
            !update.Replace(RcData, cardfile::CardFieldsResource, card.Fields) || !update.Commit())
            CannotWrite(target);
    }
    if (!MoveFileExW(copy.Path().c_str(), targetPath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        CannotWrite(target);
    copy.Keep();
}

} // namespace cardmaker
