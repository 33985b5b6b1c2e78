#pragma once
#include <windows.h>
#include <optional>
#include "winui/ChoiceListBox.h"
#include "winui/QuestionBox.h"
#include <string>
#include <vector>

namespace winui {

enum class Answer { Yes, No, Cancel };

// Everything that leaves the process or waits for a person goes through this one interface:
// the shell "open" request, message and confirmation boxes, questions with choices of their own, the file
// dialogs and help. The real implementation is the default; tests install a recording one that answers from
// a script.
class Seam {
public:
    virtual ~Seam() = default;
    // ShellExecute "open" with no owner, parameters or folder, shown normally; false when the shell found no
    // program for it (Wine's shell hands every web address to its browser and says yes).
    virtual bool OpenDocument(const std::string& target) = 0;
    // A plain message box with one OK button.
    virtual void ShowMessage(HWND owner, const std::string& text, const std::string& caption) = 0;
    // The same with the information icon: the program tells something, nothing went wrong.
    virtual void ShowInformation(HWND owner, const std::string& text, const std::string& caption) = 0;
    // Yes / No, Yes the default button, Escape answers No. True for Yes.
    virtual bool Confirm(HWND owner, const std::string& text, const std::string& caption) = 0;
    // Yes / No / Cancel, Yes the default button; Escape and the close box answer Cancel, and so does a box
    // that could not be shown.
    virtual Answer AskYesNoCancel(HWND owner, const std::string& text, const std::string& caption) = 0;
    // A question with buttons of its own and a check box (none when `checkBox` is empty, its state in and out
    // through `checked`): the index of the button chosen; closing the box chooses the last one.
    virtual int Ask(HWND owner, const std::string& text, const std::string& caption,
                    const std::vector<std::string>& buttons, const std::string& checkBox, bool& checked) = 0;
    // A list of items, each given one of the choices (`chosen`: an index into `choices` per item, in and
    // out). True for OK.
    virtual bool ChooseForEach(HWND owner, const std::string& caption, const std::string& text,
                               const std::vector<std::string>& items, const std::vector<std::string>& choices,
                               std::vector<int>& chosen) = 0;
    // The file-open dialog without a filter, opening in the folder; the chosen full path, or nothing
    // when cancelled.
    virtual std::optional<std::string> ChooseFile(HWND owner, const std::string& title,
                                                  const std::string& folder) = 0;
    // The file-open dialog with a filter: pairs of a description and its patterns, all joined by '|'
    // ("Contacts|*.vcf;*.csv|All files|*.*").
    virtual std::optional<std::string> ChooseFileOfType(HWND owner, const std::string& title,
                                                        const std::string& filter) = 0;
    // The file-save dialog, asking before it replaces a file. It opens in the folder of `suggested` (a full
    // path) with its name filled in. `type` is the 1-based entry of the filter offered first and, on return,
    // the one chosen; a name typed without an extension gets `defaultExt`.
    virtual std::optional<std::string> ChooseSaveFile(HWND owner, const std::string& title,
                                                      const std::string& filter, const std::string& defaultExt,
                                                      const std::string& suggested, int& type) = 0;
    // Windows help: the topic with the given context number of the help file.
    virtual void ShowHelp(HWND owner, const std::string& helpFile, unsigned long context) = 0;
};

// The user's Documents folder, where the save dialogs open, with its trailing separator.
std::string DocumentsFolder();

// The seam in force. Never null: the real one unless a test installed another.
Seam& seam();
// Installs a seam (nullptr restores the real one) and returns the one it replaced.
Seam* installSeam(Seam* replacement);

// Gives the real seam the windows it asks Ask and ChooseForEach in, normally QuestionBox and ChoiceListBox.
// Only a program that calls this links them: the card asks nothing and is sent around, so it stays without.
// Until then the real seam answers as closing the window does: the last button, Cancel.
void UseQuestionWindows(decltype(&QuestionBox) ask, decltype(&ChoiceListBox) chooseForEach);

} // namespace winui
