#include "RecordingSeam.h"
#include <gtest/gtest.h>

namespace winui {

RecordingSeam::RecordingSeam() : previous_(installSeam(this)) {}

RecordingSeam::~RecordingSeam() {
    installSeam(previous_);
}

void RecordingSeam::OpenDocument(const std::string& target) {
    log_.push_back("Open: " + target);
}

void RecordingSeam::ShowMessage(HWND, const std::string& text, const std::string&) {
    log_.push_back("Message: " + text);
}

void RecordingSeam::ShowInformation(HWND, const std::string& text, const std::string&) {
    log_.push_back("Information: " + text);
}

bool RecordingSeam::Confirm(HWND, const std::string& text, const std::string&) {
    log_.push_back("Confirm: " + text);
    if (confirms_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return false;
    }
    bool answer = confirms_.front();
    confirms_.pop_front();
    return answer;
}

std::optional<std::string> RecordingSeam::ChooseFile(HWND, const std::string& title,
                                                     const std::string& folder) {
    log_.push_back("ChooseFile: " + title);
    chooseFileFolder_ = folder;
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title;
        return std::nullopt;
    }
    std::string path = files_.front();
    files_.pop_front();
    return path;
}

void RecordingSeam::ShowHelp(HWND, const std::string& helpFile, unsigned long context) {
    log_.push_back("Help: " + helpFile + "#" + std::to_string(context));
}

} // namespace winui
