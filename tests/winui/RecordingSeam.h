#pragma once
#include "winui/Seam.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace winui {

// A seam for tests: records every request as one line ("YesNoCancel: Do you want to save ?", "Confirm: ...",
// "Message: ...", "Information: ...", "Open: ...", "Help: file#0", "ChooseFile: title") and
// answers questions from a script. A question without a scripted answer fails the test and is answered No /
// cancelled (Cancel where there is one). Also "ChooseFileOfType: title", "ChooseSaveFile: title", "Ask: text [buttons]" and
// "ChooseForEach: caption". Installed while it lives.
class RecordingSeam : public Seam {
public:
    RecordingSeam();
    ~RecordingSeam() override;

    void AnswerConfirm(bool yes) { confirms_.push_back(yes); }
    void AnswerYesNoCancel(Answer answer) { yesNoCancels_.push_back(answer); }
    void AnswerChooseFile(std::string path) { files_.push_back(std::move(path)); }
    // For ChooseSaveFile too, with the filter entry chosen.
    void AnswerChooseSaveFile(std::string path, int type) {
        files_.push_back(std::move(path));
        types_.push_back(type);
    }
    // The button index Ask returns and the state it leaves the check box in.
    void AnswerAsk(int button, bool checked = false) { asks_.push_back({button, checked}); }
    // What the user does while the next question is up, before answering it.
    void WhileAsking(std::function<void()> act) { whileAsking_ = std::move(act); }
    // How ChooseForEach changes the choices: item index and choice index; OK unless `ok` is false.
    void AnswerChooseForEach(std::vector<std::pair<int, int>> changes, bool ok = true) {
        choices_.push_back({std::move(changes), ok, false});
    }
    // The next ChooseForEach shows the real window, for the test to answer as a user does.
    void ShowChooseForEach() { choices_.push_back({{}, false, true}); }
    const std::vector<std::string>& Log() const { return log_; }
    void Clear() { log_.clear(); }

    bool OpenDocument(const std::string& target) override;
    // The next OpenDocument finds no program to open it with.
    void RefuseOpen() { refuseOpen_ = true; }
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption) override;
    void ShowInformation(HWND owner, const std::string& text, const std::string& caption) override;
    bool Confirm(HWND owner, const std::string& text, const std::string& caption) override;
    Answer AskYesNoCancel(HWND owner, const std::string& text, const std::string& caption) override;
    std::optional<std::string> ChooseFile(HWND owner, const std::string& title,
                                          const std::string& folder) override;
    // The folder the last file dialog opened in.
    const std::string& ChooseFileFolder() const { return chooseFileFolder_; }
    std::optional<std::string> ChooseFileOfType(HWND owner, const std::string& title,
                                                const std::string& filter) override;
    std::optional<std::string> ChooseSaveFile(HWND owner, const std::string& title, const std::string& filter,
                                              const std::string& defaultExt, const std::string& suggested,
                                              int& type) override;
    // The path the last file-save dialog suggested.
    const std::string& SaveSuggestion() const { return saveSuggestion_; }
    int Ask(HWND owner, const std::string& text, const std::string& caption,
            const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) override;
    bool ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& items, const std::vector<std::string>& choices,
                       std::vector<int>& chosen) override;
    void ShowHelp(HWND owner, const std::string& helpFile, unsigned long context) override;

private:
    Seam* previous_;
    std::deque<bool> confirms_;
    std::deque<Answer> yesNoCancels_;
    std::deque<std::string> files_;
    std::deque<int> types_;
    std::deque<std::pair<int, bool>> asks_;
    std::function<void()> whileAsking_;
    struct Choices {
        std::vector<std::pair<int, int>> changes;
        bool ok;
        bool shown;
    };
    std::deque<Choices> choices_;
    std::vector<std::string> log_;
    std::string chooseFileFolder_;
    std::string saveSuggestion_;
    bool refuseOpen_ = false;
};

} // namespace winui
