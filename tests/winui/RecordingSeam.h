#pragma once
#include "winui/Seam.h"
#include <deque>
#include <string>
#include <vector>

namespace winui {

// A seam for tests: records every request as one line ("Confirm: Do you want to save ?",
// "Message: ...", "Information: ...", "Open: ...", "Help: file#0", "ChooseFile: title") and
// answers questions from a script. A question without a scripted answer fails the test and is answered No /
// cancelled. Installed while it lives.
class RecordingSeam : public Seam {
public:
    RecordingSeam();
    ~RecordingSeam() override;

    void AnswerConfirm(bool yes) { confirms_.push_back(yes); }
    void AnswerChooseFile(std::string path) { files_.push_back(std::move(path)); }
    const std::vector<std::string>& Log() const { return log_; }
    void Clear() { log_.clear(); }

    void OpenDocument(const std::string& target) override;
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption) override;
    void ShowInformation(HWND owner, const std::string& text, const std::string& caption) override;
    bool Confirm(HWND owner, const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseFile(HWND owner, const std::string& title,
                                          const std::string& folder) override;
    // The folder the last file dialog opened in.
    const std::string& ChooseFileFolder() const { return chooseFileFolder_; }
    void ShowHelp(HWND owner, const std::string& helpFile, unsigned long context) override;

private:
    Seam* previous_;
    std::deque<bool> confirms_;
    std::deque<std::string> files_;
    std::vector<std::string> log_;
    std::string chooseFileFolder_;
};

} // namespace winui
