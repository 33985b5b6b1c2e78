#pragma once
#include "platform/Exception.h"
#include <windows.h>
#include <string>

namespace winui {

class Form;

// The program's one application object: its title (the caption of its message boxes), its help
// file, its executable's name, the message loop and the default error box.
class Application {
public:
    // Registers the common controls; call once before the first window.
    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& path) { helpFile_ = path; }
    // Full path of the running executable, and its folder with the trailing backslash.
    std::string ExeName() const;
    std::string ExeFolder() const;
    // The program icon: resource 1 of the executable, or the system's default.
    HICON Icon() const;

    // Shows the main form and runs the message loop until the main form is destroyed.
    void Run(Form& mainForm);
    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* form) { mainForm_ = form; }
    // Handles every message already waiting, then returns.
    void ProcessMessages();
    // A key or a mouse button waits in the queue: long work on the window's thread gives way to it.
    static bool InputWaiting();
    // The same but for timer messages, which stay queued: what a user waits for after a key or a click, without
    // the work the program puts off until it is idle.
    void ProcessInputAndPaint();
    // Accelerators, mnemonics and dialog keys of the form the message is for; true when handled.
    bool PreTranslate(MSG& msg);
    // The default error box for the exception in flight: its message, OK, and the program goes on.
    void ShowException() noexcept;
    // The help file's topic with this context number.
    void HelpContext(unsigned long context);

private:
    void Process(UINT which);

    std::string title_;
    std::string helpFile_;
    Form* mainForm_ = nullptr;
};

Application& app();

} // namespace winui
