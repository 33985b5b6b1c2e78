#pragma once
#include <windows.h>
#include <functional>
#include <utility>
#include <vector>

// What a user does once a window is up, done from inside whatever loop runs meanwhile (a modal box's, a
// popup menu's): a thread timer asks at each tick whether the window is shown yet and takes the step once it
// is, so a test waits for the window, however long it takes to come, never for a time.
namespace user {

// A bound that only ends a hang: no step of a working test comes near it.
constexpr UINT kHangMs = 20000;

// The one of `all` whose thread timer `id` is.
template <typename T> T* Of(const std::vector<T*>& all, UINT_PTR id) {
    for (T* one : all)
        if (one->timer_ == id)
            return one;
    return nullptr;
}

// Takes `step` once `find` gives a visible window. A step not taken by the time this goes is dropped.
class WhenShown {
public:
    WhenShown(std::function<HWND()> find, std::function<void(HWND)> step)
        : find_(std::move(find)), step_(std::move(step)) {
        timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Look);
        waiting.push_back(this);
    }
    ~WhenShown() {
        if (timer_)
            KillTimer(nullptr, timer_);
        std::erase(waiting, this);
    }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    bool Taken() const { return taken_; }

private:
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
        WhenShown* self = Of(waiting, id);
        if (!self)
            return;
        HWND window = self->find_();
        if (!window || !IsWindowVisible(window))
            return;
        KillTimer(nullptr, self->timer_);
        self->timer_ = 0;
        self->taken_ = true;
        self->step_(window);
    }

    template <typename T> friend T* Of(const std::vector<T*>&, UINT_PTR);
    static inline std::vector<WhenShown*> waiting;
    std::function<HWND()> find_;
    std::function<void(HWND)> step_;
    UINT_PTR timer_ = 0;
    bool taken_ = false;
};

// Ends what is still up after kHangMs (a menu, a modal window) so that a broken test fails instead of
// hanging; Fired() says it had to.
class HangGuard {
public:
    explicit HangGuard(std::function<void()> end) : end_(std::move(end)) {
        timer_ = SetTimer(nullptr, 0, kHangMs, Fire);
        guards.push_back(this);
    }
    ~HangGuard() {
        if (timer_)
            KillTimer(nullptr, timer_);
        std::erase(guards, this);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    bool Fired() const { return fired_; }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        HangGuard* self = Of(guards, id);
        if (!self)
            return;
        KillTimer(nullptr, self->timer_);
        self->timer_ = 0;
        self->fired_ = true;
        self->end_();
    }

    template <typename T> friend T* Of(const std::vector<T*>&, UINT_PTR);
    static inline std::vector<HangGuard*> guards;
    std::function<void()> end_;
    UINT_PTR timer_ = 0;
    bool fired_ = false;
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
