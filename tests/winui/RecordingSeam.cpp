/*
 * Takes the user's place at dialogs: requests are written to a log, and questions take their
 * answers from queues the test fills beforehand. Each kind of question has its own queue, but the
 * three file dialogs share one queue of paths, so those must be queued in the order the dialogs
 * come up. A missing answer is reported as a test failure without stopping the test, so a value is
 * still returned to the caller.
 */
#include "RecordingSeam.h"
#include <gtest/gtest.h>
#include <utility>

namespace winui {

// installSeam hands back the seam it replaces. It is kept to be restored at the end and to show
// the real window in ChooseForEach, so it must outlive this object.
RecordingSeam::RecordingSeam() : previous_(installSeam(this)) {}

RecordingSeam::~RecordingSeam() {
    installSeam(previous_);
}

bool RecordingSeam::OpenDocument(const std::string& target) {
    log_.push_back("Open: " + target);
    // Reading the flag also clears it: after RefuseOpen() the first call returns false and the
    // next one true.
    return !std::exchange(refuseOpen_, false);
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

Answer RecordingSeam::AskYesNoCancel(HWND, const std::string& text, const std::string&) {
    log_.push_back("YesNoCancel: " + text);
    if (yesNoCancels_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return Answer::Cancel;
    }
    const Answer answer = yesNoCancels_.front();
    yesNoCancels_.pop_front();
    return answer;
}

std::optional<std::string> RecordingSeam::ChooseFile(HWND, const std::string& title,
                                                     const std::string& folder) {
    log_.push_back("ChooseFile: " + title);
    // Noted before the queue is looked at, so the folder is known even when no answer is left.
    chooseFileFolder_ = folder;
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title;
        return std::nullopt;
    }
    std::string path = files_.front();
    files_.pop_front();
    return path;
}

std::optional<std::string> RecordingSeam::ChooseFileOfType(HWND owner, const std::string& title,
                                                           const std::string&) {
    std::optional<std::string> path = ChooseFile(owner, title, {});
    // Renames the line ChooseFile has just added, which relies on its adding exactly one. The
    // empty folder passed to it also leaves ChooseFileFolder() empty.
    log_.back() = "ChooseFileOfType: " + title;
    return path;
}

std::optional<std::string> RecordingSeam::ChooseSaveFile(HWND owner, const std::string& title,
                                                         const std::string&, const std::string&,
                                                         const std::string& suggested, int& type) {
    std::optional<std::string> path = ChooseFile(owner, title, {});
    saveSuggestion_ = suggested;
    log_.back() = "ChooseSaveFile: " + title;
    // Without a queued type, or without a path, `type` keeps the value the caller gave it.
    if (path && !types_.empty()) {
        type = types_.front();
        types_.pop_front();
    }
    return path;
}

int RecordingSeam::Ask(HWND, const std::string& text, const std::string&, const std::vector<std::string>& buttons,
                       const std::string&, bool& checked) {
    std::string line = "Ask: " + text + " [";
    // Buttons Yes and No after the text "Delete?" give "Ask: Delete? [Yes|No]".
    for (std::size_t i = 0; i < buttons.size(); ++i)
        line += (i ? "|" : "") + buttons[i];
    log_.push_back(line + "]");
    // Emptied before it is called, so it runs once and may itself set an action for a later
    // question. It runs before the queue is checked, so it can still queue this question's answer.
    if (whileAsking_)
        std::exchange(whileAsking_, {})();
    if (asks_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        // The index of the last button, 2 of three; `checked` stays as the caller set it.
        return static_cast<int>(buttons.size()) - 1;
    }
    const auto [button, check] = asks_.front();
    asks_.pop_front();
    checked = check;
    return button;
}

bool RecordingSeam::ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                                  const std::vector<std::string>& items, const std::vector<std::string>& choices,
                                  std::vector<int>& chosen) {
    log_.push_back("ChooseForEach: " + caption);
    if (choices_.empty()) {
        ADD_FAILURE() << "unexpected choice list: " << caption;
        return false;
    }
    const auto [changes, ok, shown] = choices_.front();
    choices_.pop_front();
    if (shown)
        return previous_->ChooseForEach(owner, caption, text, items, choices, chosen);
    // Items not listed keep the caller's choice: {0, 0, 0} with the change {1, 2} becomes {0, 2,
    // 0}. An index outside the list throws, and the changes are made even when `ok` is false.
    for (const auto& [item, choice] : changes)
        chosen.at(static_cast<std::size_t>(item)) = choice;
    return ok;
}

void RecordingSeam::ShowHelp(HWND, const std::string& helpFile, unsigned long context) {
    log_.push_back("Help: " + helpFile + "#" + std::to_string(context));
}

} // namespace winui
