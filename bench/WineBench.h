#pragma once
// What the benchmarks under Wine share: boxes and dialogs answered without a person, and the generated tables.
#include "ContactGen.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// No boxes or help while measuring; a message would be a fault of the run, and so would a question but for
// one given an answer (the button's number, its check box ticked).
class QuietSeam : public winui::Seam {
public:
    std::string saveAs; // what a save dialog answers; nothing when empty
    int answer = -1;
    bool OpenDocument(const std::string&) override { return true; }
    void ShowMessage(HWND, const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void ShowInformation(HWND, const std::string& text, const std::string&) override {
        std::fprintf(stderr, "information: %s\n", text.c_str());
    }
    bool Confirm(HWND, const std::string&, const std::string&) override { return false; }
    winui::Answer AskYesNoCancel(HWND, const std::string&, const std::string&) override {
        return winui::Answer::No;
    }
    int Ask(HWND, const std::string& text, const std::string&, const std::vector<std::string>& buttons,
            const std::string&, bool& checked) override {
        if (answer >= 0) {
            checked = true;
            return answer;
        }
        std::fprintf(stderr, "question: %s\n", text.c_str());
        return static_cast<int>(buttons.size()) - 1;
    }
    bool ChooseForEach(HWND, const std::string&, const std::string&, const std::vector<std::string>&,
                       const std::vector<std::string>&, std::vector<int>&) override {
        return false;
    }
    std::optional<std::string> ChooseFile(HWND, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileOfType(HWND, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(HWND, const std::string&, const std::string&, const std::string&,
                                              const std::string&, int&) override {
        return saveAs.empty() ? std::nullopt : std::optional<std::string>(saveAs);
    }
    void ShowHelp(HWND, const std::string&, unsigned long) override {}
};

// The contact counts given on the command line, `otherwise` without.
inline std::vector<int> ContactCounts(int argc, char** argv, std::vector<int> otherwise) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    return counts.empty() ? otherwise : counts;
}

// The generated tables are kept beside the program (contacts-N.dat) and copied in for each run.
inline void WriteGeneratedTable(int contacts) {
    const std::string folder = winui::app().ExeFolder();
    const std::string kept = folder + "contacts-" + std::to_string(contacts) + ".dat";
    if (GetFileAttributesA(kept.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const std::string csv = folder + "contacts.csv";
        GenerateContacts(static_cast<std::size_t>(contacts), kept, csv);
        DeleteFileA(csv.c_str());
    }
    CopyFileA(kept.c_str(), TForm1::TablePath().c_str(), FALSE);
}
