#pragma once
#include "winui/Seam.h"
#include <deque>
#include <string>
#include <vector>

// Records every request that would leave the process and answers the file dialog from a script.
// Installed for its own lifetime.
class RecordingSeam final : public winui::Seam {
public:
    RecordingSeam() : previous_(winui::installSeam(this)) {}
    ~RecordingSeam() override { winui::installSeam(previous_); }
    RecordingSeam(const RecordingSeam&) = delete;
    RecordingSeam& operator=(const RecordingSeam&) = delete;

    void OpenDocument(const std::string& target) override { opened.push_back(target); }
    void ShowMessage(HWND, const std::string& text, const std::string&) override { messages.push_back(text); }
    bool Confirm(HWND, const std::string& text, const std::string&) override {
        questions.push_back(text);
        return false;
    }
    std::optional<std::string> ChooseFile(HWND, const std::string& title) override {
        dialogTitles.push_back(title);
        if (chosenFiles.empty())
            return std::nullopt;
        std::optional<std::string> answer = chosenFiles.front();
        chosenFiles.pop_front();
        return answer;
    }
    void ShowHelp(HWND, const std::string& helpFile, unsigned long) override {
        helpFiles.push_back(helpFile);
    }

    std::vector<std::string> opened;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> dialogTitles;
    std::vector<std::string> helpFiles;
    // Answers of the file dialog in turn; nothing (or an empty script) is a cancel.
    std::deque<std::optional<std::string>> chosenFiles;

private:
    winui::Seam* previous_;
};
