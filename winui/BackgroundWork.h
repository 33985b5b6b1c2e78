#pragma once
#include "winui/ProgressBox.h"
#include <windows.h>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace winui {

// Long work on a thread of its own, with a progress box. The work owns nothing of the windows: what it needs
// of them it takes on the windows' thread through OnWindowThread, which runs a piece there and waits for it;
// it tells its progress by posting it; it asks StopAsked at its safe points (Cancel, Escape or the close box
// of the box, or StopAndWait, ask it to stop). While it runs the program is busy (RunningWork): the windows
// refuse the commands that touch what it works on.
class BackgroundWork {
public:
    // What the work is given.
    class Worker {
    public:
        bool StopAsked() const { return work_.stop_; }
        // The bar at `done` of `total` (posted, so cheap however often); false once a stop was asked.
        bool Progress(std::size_t done, std::size_t total);
        // Runs `piece` on the windows' thread, with the windows answering meanwhile, and returns when it
        // ended; what it raises is raised here.
        void OnWindowThread(const std::function<void()>& piece);
        void SetText(const std::string& text);
        // What follows cannot be stopped.
        void DisableCancel();

    private:
        friend class BackgroundWork;
        explicit Worker(BackgroundWork& work) : work_(work) {}
        BackgroundWork& work_;
        int lastPosition_ = -1;
    };

    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Starts the work (none may be running). `what` names it in the refusals ("A synchronization"); the box
    // shows `caption` and `text`. `ended` runs on the windows' thread once the work returned, with what it
    // raised (null when nothing), the box gone and the program no longer busy.
    void Start(HWND owner, std::string what, const std::string& caption, const std::string& text,
               unsigned delayMs, std::function<void(Worker&)> work,
               std::function<void(std::exception_ptr)> ended);
    bool Running() const { return thread_.joinable(); }
    const std::string& What() const { return what_; }
    // Asks the work to stop at its next safe point, as Cancel does.
    void AskStop();
    // Asks the work to stop and waits until it has, answering what it asks of the windows' thread meanwhile;
    // `ended` is dropped: the work stopped at a safe point, and what it had not applied stays so. Nothing
    // when no work runs. Not from inside a piece the work runs here (AnsweringWork), which the work waits
    // for.
    void StopAndWait();
    // A piece of the work runs on the windows' thread now, further down the stack (it asks the user, say).
    bool AnsweringWork() const { return answering_ > 0; }
    // Runs at the end of each work, before its `ended`, also of one StopAndWait ended: what the windows put
    // off while it ran catches up.
    std::function<void()> OnEnd;
    // The box of the work running (for tests); null when none.
    ProgressBox* Box() const { return box_.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void Ended();

    HWND window_ = nullptr; // message-only: what the worker posts and sends arrives here
    HANDLE done_ = nullptr; // set when the work has returned
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::string what_;
    std::unique_ptr<ProgressBox> box_;
    std::exception_ptr raised_;
    std::function<void(std::exception_ptr)> ended_;
    int answering_ = 0;
};

// The work running now, if any: the program is busy while there is one.
BackgroundWork* RunningWork();
// When work runs: tells the user why the command cannot be done now ("<what> is running; wait for it to end
// or cancel it.") and returns true.
bool RefusedWhileBusy(HWND owner);

} // namespace winui
