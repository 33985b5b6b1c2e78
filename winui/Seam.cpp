#include "winui/Seam.h"
#include "winui/ConfirmBox.h"
#include <commdlg.h>
#include <shellapi.h>
#include <vector>

namespace winui {
namespace {

class RealSeam final : public Seam {
public:
    void OpenDocument(const std::string& target) override {
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption) override {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK);
    }
    void ShowInformation(HWND owner, const std::string& text, const std::string& caption) override {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    }
    bool Confirm(HWND owner, const std::string& text, const std::string& caption) override {
        return ConfirmBox(owner, text, caption);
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
    void ShowHelp(HWND owner, const std::string& helpFile, unsigned long context) override {
        WinHelpA(owner, helpFile.c_str(), HELP_CONTEXT, context);
    }
};

RealSeam realSeam;
Seam* current = &realSeam;

} // namespace

Seam& seam() {
    return *current;
}

Seam* installSeam(Seam* replacement) {
    Seam* previous = current;
    current = replacement ? replacement : &realSeam;
    return previous;
}

} // namespace winui
