#pragma once
#include <windows.h>
#include <cstddef>
#include <memory>
#include <string>

namespace winui {

class DialogForm;
class Label;
class Button;

// The progress of a long piece of work done on the window thread: nothing is shown until the work has taken
// `delayMs`, then a box with the text, a bar and Cancel, the owner disabled meanwhile. Step keeps the
// windows answering (it handles the messages waiting) and tells whether to go on.
class ProgressBox {
public:
    static constexpr unsigned kDelayMs = 500;

    ProgressBox(HWND owner, std::string caption, std::string text, unsigned delayMs = kDelayMs);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // `done` of `total`; false once the user chose Cancel.
    bool Step(std::size_t done, std::size_t total);
    void SetText(const std::string& text);
    // A part of the work that cannot be stopped: Cancel is disabled from now on.
    void DisableCancel();
    bool Cancelled() const { return cancelled_; }
    bool Shown() const { return form_ != nullptr; }
    // The box, while it is shown (for tests).
    HWND Handle() const;
    HWND CancelButton() const;

private:
    void ShowBox();
    void Pump();

    HWND owner_;
    std::string caption_, text_;
    ULONGLONG start_;
    unsigned delayMs_;
    ULONGLONG lastPump_ = 0;
    bool cancelled_ = false;
    bool cancelDisabled_ = false;
    bool ownerDisabled_ = false;
    std::unique_ptr<DialogForm> form_;
    std::unique_ptr<Label> label_;
    std::unique_ptr<Button> cancel_;
    HWND bar_ = nullptr;
};

} // namespace winui
