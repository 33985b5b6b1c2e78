#include "winui/BackgroundWork.h"
#include "winui/Application.h"
#include "winui/Seam.h"
#include <algorithm>
#include <utility>

namespace winui {
namespace {

const UINT kRunHere = WM_APP + 1;  // sent by the worker: lParam a Piece
const UINT kProgress = WM_APP + 2; // posted by the worker: wParam the bar's position
const UINT kEnded = WM_APP + 3;    // posted by the worker as it returns
const char* const kClassName = "VntrBackgroundWork";

struct Piece {
    const std::function<void()>& run;
    std::exception_ptr raised;
};

BackgroundWork* running = nullptr;

} // namespace

bool BackgroundWork::Worker::Progress(std::size_t done, std::size_t total) {
    const int position =
        total ? static_cast<int>(static_cast<double>(std::min(done, total)) / total * ProgressBox::kBarRange)
              : 0;
    if (position != lastPosition_) {
        lastPosition_ = position;
        PostMessageA(work_.window_, kProgress, static_cast<WPARAM>(position), 0);
    }
    return !work_.stop_;
}

void BackgroundWork::Worker::OnWindowThread(const std::function<void()>& piece) {
    Piece sent{piece, nullptr};
    SendMessageA(work_.window_, kRunHere, 0, reinterpret_cast<LPARAM>(&sent));
    if (sent.raised)
        std::rethrow_exception(sent.raised);
}

void BackgroundWork::Worker::SetText(const std::string& text) {
    OnWindowThread([&] {
        if (work_.box_)
            work_.box_->SetText(text);
    });
}

void BackgroundWork::Worker::DisableCancel() {
    OnWindowThread([&] {
        if (work_.box_)
            work_.box_->DisableCancel();
    });
}

BackgroundWork::BackgroundWork() {
    static const ATOM registered = [] {
        WNDCLASSA type{};
        type.lpfnWndProc = WindowProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = kClassName;
        return RegisterClassA(&type);
    }();
    (void)registered;
    window_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

BackgroundWork::~BackgroundWork() {
    // The windows are going: the work stops, and nothing of it is applied any more.
    StopAndWait();
    DestroyWindow(window_);
    CloseHandle(done_);
}

void BackgroundWork::Start(HWND owner, std::string what, const std::string& caption, const std::string& text,
                           unsigned delayMs, std::function<void(Worker&)> work,
                           std::function<void(std::exception_ptr)> ended) {
    what_ = std::move(what);
    ended_ = std::move(ended);
    stop_ = false;
    raised_ = nullptr;
    box_ = std::make_unique<ProgressBox>(owner, caption, text, delayMs);
    box_->OnCancel = [this] { AskStop(); };
    running = this;
    thread_ = std::thread([this, work = std::move(work)] {
        Worker worker(*this);
        try {
            work(worker);
        } catch (...) {
            raised_ = std::current_exception();
        }
        SetEvent(done_);
        PostMessageA(window_, kEnded, 0, 0);
    });
}

void BackgroundWork::AskStop() {
    if (!Running() || stop_)
        return;
    stop_ = true;
    if (box_) {
        box_->DisableCancel();
        box_->SetText("Stopping...");
    }
}

void BackgroundWork::StopAndWait() {
    if (!Running())
        return;
    AskStop();
    ended_ = nullptr;
    // Only what the worker sends is handled meanwhile: it may need the windows' thread to reach its safe
    // point.
    while (WaitForSingleObject(done_, 0) == WAIT_TIMEOUT) {
        MsgWaitForMultipleObjects(1, &done_, FALSE, INFINITE, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    Ended();
}

void BackgroundWork::Ended() {
    thread_.join();
    ResetEvent(done_);
    box_.reset();
    running = nullptr;
    what_.clear();
    std::function<void(std::exception_ptr)> ended = std::exchange(ended_, nullptr);
    std::exception_ptr raised = std::exchange(raised_, nullptr);
    if (OnEnd)
        OnEnd();
    if (ended)
        ended(raised);
}

LRESULT CALLBACK BackgroundWork::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* work = reinterpret_cast<BackgroundWork*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!work)
        return DefWindowProcA(window, msg, wParam, lParam);
    switch (msg) {
    case kRunHere: {
        auto* piece = reinterpret_cast<Piece*>(lParam);
        ++work->answering_;
        try {
            piece->run();
        } catch (...) {
            piece->raised = std::current_exception();
        }
        --work->answering_;
        return 0;
    }
    case kProgress:
        if (work->box_)
            work->box_->SetProgress(wParam, ProgressBox::kBarRange);
        return 0;
    case kEnded:
        // A late one of a work that StopAndWait ended already finds the event reset.
        if (work->Running() && WaitForSingleObject(work->done_, 0) == WAIT_OBJECT_0) {
            try {
                work->Ended();
            } catch (...) {
                app().ShowException();
            }
        }
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

BackgroundWork* RunningWork() {
    return running;
}

bool RefusedWhileBusy(HWND owner) {
    if (!running)
        return false;
    seam().ShowMessage(owner, running->What() + " is running; wait for it to end or cancel it.",
                       app().Title());
    return true;
}

} // namespace winui
