/*
 * Runs timers that belong to no window: the system's callback gets only an ID, so a map leads from
 * it to the Timer object.
 */
#include "winui/Timer.h"
#include "winui/Application.h"
#include <unordered_map>

namespace winui {
namespace {

std::unordered_map<UINT_PTR, Timer*>& timers() {
    static std::unordered_map<UINT_PTR, Timer*> running;
    return running;
}

} // namespace

void Timer::Start(unsigned ms) {
    // One Timer has at most one system timer, so starting again restarts the wait.
    Stop();
    id_ = SetTimer(nullptr, 0, ms, &Timer::Tick);
    if (id_)
        timers()[id_] = this;
}

void Timer::Stop() {
    if (!id_)
        return;
    KillTimer(nullptr, id_);
    timers().erase(id_);
    id_ = 0;
}

void CALLBACK Timer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = timers().find(id);
    // A tick already on its way can arrive after Stop, and is ignored.
    if (found == timers().end())
        return;
    // An exception must not pass through the system code that called this.
    try {
        if (found->second->OnTick)
            found->second->OnTick();
    } catch (...) {
        app().ShowException();
    }
}

} // namespace winui
