#pragma once
#include <windows.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace winui {

class DialogForm;
class Label;
class Button;
class ProgressBar;

// The progress of work that runs on a worker thread (BackgroundWork.h): a box of the owner's, above it, with
// the text, a bar and Cancel; nothing shows until the work has taken `delayMs`. The owner stays enabled, so
// the program's windows move, repaint and answer meanwhile. Cancel, Escape and the close box all ask OnCancel
// once; Cancel is then disabled.
class ProgressBox {
public:
    static constexpr unsigned kDelayMs = 500;

    ProgressBox(HWND owner, std::string caption, std::string text, unsigned delayMs = kDelayMs);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // `done` of `total`, the bar's position from the left.
    void SetProgress(std::size_t done, std::size_t total);
    void SetText(const std::string& text);
    // A part of the work that cannot be stopped: Cancel is disabled from now on.
    void DisableCancel();
    bool Cancelled() const { return cancelled_; }
    bool Shown() const { return form_ != nullptr; }
    // The box, while it is shown (for tests).
    HWND Handle() const;
    HWND CancelButton() const;
    int BarPosition() const { return position_; }

    std::function<void()> OnCancel;

    static constexpr int kBarRange = 1000;

private:
    static void CALLBACK DelayEnded(HWND, UINT, UINT_PTR id, DWORD);
    void ShowBox();
    void Cancel();

    HWND owner_;
    std::string caption_, text_;
    UINT_PTR delay_ = 0;
    int position_ = 0;
    bool cancelled_ = false;
    bool cancelDisabled_ = false;
    std::unique_ptr<DialogForm> form_;
    std::unique_ptr<Label> label_;
    std::unique_ptr<Button> cancel_;
    std::unique_ptr<ProgressBar> bar_;
};

} // namespace winui
