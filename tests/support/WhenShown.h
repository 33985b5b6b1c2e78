#pragma once
#include <windows.h>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// What a user does once a window is up, done from inside whatever loop runs meanwhile (a modal box's, a
// popup menu's): a thread timer asks at each tick whether the window is shown yet and takes the step once it
// is, so a test waits for the window, however long it takes to come, never for a time.
namespace user {

// A bound that only ends a hang: no step of a working test comes near it.
constexpr UINT kHangMs = 20000;

// A thread timer that acts once, at the first tick at which `ready` holds; it stops before acting, so that an
// act that runs a loop of its own is not started again from inside it. One that has not acted by the time it
// goes is dropped.
class OnceTimer {
public:
    OnceTimer(UINT interval, std::function<bool()> ready, std::function<void()> act)
        : ready_(std::move(ready)), act_(std::move(act)) {
        timer_ = SetTimer(nullptr, 0, interval, Tick);
        all.push_back(this);
    }
    ~OnceTimer() {
        if (timer_)
            KillTimer(nullptr, timer_);
        std::erase(all, this);
    }
    OnceTimer(const OnceTimer&) = delete;
    OnceTimer& operator=(const OnceTimer&) = delete;

    bool Acted() const { return acted_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        const auto self = std::find_if(all.begin(), all.end(), [id](OnceTimer* t) { return t->timer_ == id; });
        if (self == all.end() || !(*self)->ready_())
            return;
        OnceTimer& timer = **self;
        KillTimer(nullptr, timer.timer_);
        timer.timer_ = 0;
        timer.acted_ = true;
        timer.act_();
    }

    static inline std::vector<OnceTimer*> all;
    std::function<bool()> ready_;
    std::function<void()> act_;
    UINT_PTR timer_ = 0;
    bool acted_ = false;
};

// Takes `step` once `find` gives a visible window. A step not taken by the time this goes is dropped.
class WhenShown {
public:
    WhenShown(std::function<HWND()> find, std::function<void(HWND)> step)
        : find_(std::move(find)), step_(std::move(step)),
          timer_(USER_TIMER_MINIMUM, [this] { return (shown_ = find_()) && IsWindowVisible(shown_); },
                 [this] { step_(shown_); }) {}

    bool Taken() const { return timer_.Acted(); }

private:
    std::function<HWND()> find_;
    std::function<void(HWND)> step_;
    HWND shown_ = nullptr;
    OnceTimer timer_; // last: its ticks use the members above
};

// Ends what is still up after kHangMs (a menu, a modal window) so that a broken test fails instead of
// hanging; Fired() says it had to.
class HangGuard {
public:
    explicit HangGuard(std::function<void()> end) : timer_(kHangMs, [] { return true; }, std::move(end)) {}

    bool Fired() const { return timer_.Acted(); }

private:
    OnceTimer timer_;
};

// The top-level window of the class and caption (either may be null), as FindWindow finds it.
inline std::function<HWND()> TopWindow(const char* className, const char* caption) {
    return [=] { return FindWindowA(className, caption); };
}
// Nothing posted or typed waits in the thread's queue any more: what went in before has been handled. A timer
// tick comes only once no such message waits, so a step taken at one comes after them.
inline bool QueueEmpty() {
    return HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_INPUT)) == 0;
}
// A popup menu that is up.
inline HWND MenuShown() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

} // namespace user
