/*
 * Carries the program's requests to the shell, the message boxes, the common file dialogs and
 * Windows help. Callers reach it through seam(), which follows one shared pointer that
 * installSeam() can turn to another object. Both dialogs with a filter meet in FileDialog, which
 * turns the caller's strings into the zero-separated form Windows wants. The two question windows
 * are reached through function pointers, so UseQuestionWindows has to run before Ask and
 * ChooseForEach can show anything.
 */
#include "winui/Seam.h"
#include "winui/ConfirmBox.h"
#include "platform/Utf16.h"
#include <algorithm>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <vector>

namespace winui {
namespace {

// The common file dialogs; '|' in the filter stands for the zero bytes between its parts.
std::optional<std::string> FileDialog(HWND owner, const std::string& title, const std::string& filter,
                                      const std::string& defaultExt, const std::string& suggested, int& type,
                                      bool save) {
    // Windows ends the filter list at an empty string, hence two bars: "Contacts|*.vcf" becomes
    // "Contacts", zero, "*.vcf", zero, zero.
    std::string filters = filter + "||";
    std::replace(filters.begin(), filters.end(), '|', '\0');
    std::vector<char> path(MAX_PATH * 4, '\0');
    // "C:\Docs\a.vcf" splits into the folder "C:\Docs\" and the name "a.vcf". Without a separator
    // the folder is empty and the whole text is the name.
    const std::size_t slash = suggested.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : suggested.substr(0, slash + 1);
    // Cut to one less than the buffer, so that a zero always remains after the name.
    const std::string name = suggested.substr(folder.size()).substr(0, path.size() - 1);
    std::copy(name.begin(), name.end(), path.begin());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(type);
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrTitle = title.c_str();
    // Null leaves the starting folder to the dialog; a null extension below means that none is
    // added.
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // Zero stands for a cancelled dialog and for a failed one alike. Both give nothing and leave
    // `type` as it came.
    if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)))
        return std::nullopt;
    type = static_cast<int>(ofn.nFilterIndex);
    return std::string(path.data());
}

// decltype names only the type of each function, so these pointers make no reference the linker
// would have to follow. Both stay null until UseQuestionWindows sets them.
decltype(&QuestionBox) askWindow = nullptr;
decltype(&ChoiceListBox) chooseForEachWindow = nullptr;

class RealSeam final : public Seam {
public:
    bool OpenDocument(const std::string& target) override {
        const HINSTANCE result = ShellExecuteW(nullptr, L"open", platform::Utf16FromUtf8(target).c_str(), nullptr,
                                               nullptr, SW_SHOWNORMAL);
        // Not a real handle: ShellExecute reports success as a value above 32 and errors as
        // smaller ones.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption) override {
        MessageBoxUtf8(owner, text, caption, MB_OK);
    }
    void ShowInformation(HWND owner, const std::string& text, const std::string& caption) override {
        MessageBoxUtf8(owner, text, caption, MB_OK | MB_ICONINFORMATION);
    }
    bool Confirm(HWND owner, const std::string& text, const std::string& caption) override {
        return ConfirmBox(owner, text, caption);
    }
    Answer AskYesNoCancel(HWND owner, const std::string& text, const std::string& caption) override {
        // Escape and the close box give IDCANCEL and a box that failed gives 0, so both end in the
        // default case.
        switch (MessageBoxUtf8(owner, text, caption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    int Ask(HWND owner, const std::string& text, const std::string& caption,
            const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) override {
        // With three buttons this answers 2, the last index, and leaves `checked` as it was.
        if (!askWindow)
            return static_cast<int>(buttons.size()) - 1;
        return askWindow(owner, text, caption, buttons, checkBox, checked);
    }
    bool ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& items, const std::vector<std::string>& choices,
                       std::vector<int>& chosen) override {
        // Without a window the answer is false and `chosen` stays untouched.
        return chooseForEachWindow && chooseForEachWindow(owner, caption, text, items, choices, chosen);
    }
    std::optional<std::string> ChooseFile(HWND owner, const std::string& title,
                                          const std::string& folder) override {
        std::vector<char> path(MAX_PATH * 4, '\0');
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFile = path.data();
        ofn.nMaxFile = static_cast<DWORD>(path.size());
        ofn.lpstrTitle = title.c_str();
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
        if (!GetOpenFileNameA(&ofn))
            return std::nullopt;
        return std::string(path.data());
    }
    std::optional<std::string> ChooseFileOfType(HWND owner, const std::string& title,
                                                const std::string& filter) override {
        // FileDialog needs a filter entry to start from: 1, the first. The entry the user ends on
        // is dropped here.
        int type = 1;
        return FileDialog(owner, title, filter, {}, {}, type, false);
    }
    std::optional<std::string> ChooseSaveFile(HWND owner, const std::string& title, const std::string& filter,
                                              const std::string& defaultExt, const std::string& suggested,
                                              int& type) override {
        return FileDialog(owner, title, filter, defaultExt, suggested, type, true);
    }
    void ShowHelp(HWND owner, const std::string& helpFile, unsigned long context) override {
        WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context);
    }
};

RealSeam realSeam;
// Does not own what it points to: an installed seam must outlive its time here. It starts from a
// constant address, so it is set before any constructor of a global runs.
Seam* current = &realSeam;

} // namespace

std::string DocumentsFolder() {
    wchar_t folder[MAX_PATH] = L"";
    // The test for an empty folder also matters to back() below, which needs at least one
    // character.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder)) || !folder[0])
        return {};
    std::string path = platform::Utf8FromUtf16(folder);
    // A drive root such as "D:\" already ends in a separator and must not get a second.
    return path.back() == '\\' ? path : path + '\\';
}

Seam& seam() {
    return *current;
}

// Passing the returned pointer back in later restores the earlier seam, so installations can be
// nested.
Seam* installSeam(Seam* replacement) {
    Seam* previous = current;
    current = replacement ? replacement : &realSeam;
    return previous;
}

void UseQuestionWindows(decltype(&QuestionBox) ask, decltype(&ChoiceListBox) chooseForEach) {
    askWindow = ask;
    chooseForEachWindow = chooseForEach;
}

} // namespace winui
