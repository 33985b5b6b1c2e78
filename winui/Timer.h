#pragma once
#include <windows.h>
#include <functional>

namespace winui {

// A timer of the program's message loop: OnTick runs every `ms` milliseconds while it is started. Timer
// messages wait while input is queued, so a tick never holds up a key or a click. An error a tick raises goes
// to the application's error box.
class Timer {
public:
    Timer() = default;
    ~Timer() { Stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starts anew, also when running.
    void Start(unsigned ms);
    void Stop();
    bool Running() const { return id_ != 0; }

    std::function<void()> OnTick;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);

    UINT_PTR id_ = 0;
};

} // namespace winui
