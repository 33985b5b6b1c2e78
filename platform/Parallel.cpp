/*
 * Runs work on threads that live for a single call. ForEachSlice cuts the range, starts a Worker
 * for every slice but the first, runs slice 0 itself and waits through the Workers' destructors;
 * exceptions are kept per slice and rethrown after the wait. ForEachTask is built on it and uses
 * the slices only as worker numbers, which draw tasks from one shared counter.
 */
#include "platform/Parallel.h"
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

namespace platform {
namespace {

// The system's own threads on Windows, so that a program built with a C++ runtime without threads (the card)
// can still link what reads files.
#ifdef _WIN32
class Worker {
public:
    explicit Worker(const std::function<void()>& run) : run_(run) {
        // The members are initialised before this body, so the thread finds run_ complete even if
        // it starts at once. It keeps `this`, so the Worker must stay in place until the thread
        // ends.
        handle_ = CreateThread(nullptr, 0, &Worker::Start, this, 0, nullptr);
    }
    ~Worker() {
        if (handle_) {
            WaitForSingleObject(handle_, INFINITE);
            CloseHandle(handle_);
        }
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    bool Started() const { return handle_ != nullptr; }

private:
    static DWORD WINAPI Start(void* self) {
        static_cast<Worker*>(self)->run_();
        return 0;
    }
    std::function<void()> run_;
    HANDLE handle_ = nullptr;
};

std::size_t Processors() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}
#else
class Worker {
public:
    explicit Worker(const std::function<void()>& run) {
        try {
            // When the system refuses a thread, thread_ stays empty and Started() is false.
            thread_ = std::thread(run);
        } catch (const std::system_error&) {
        }
    }
    ~Worker() {
        if (thread_.joinable())
            thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    bool Started() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

std::size_t Processors() {
    return std::thread::hardware_concurrency();
}
#endif

} // namespace

void ForEachSlice(std::size_t count, std::size_t slices, std::size_t minimum,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    // With count 100, slices 4 and minimum 30 this gives 3 slices: [0, 33), [33, 66) and [66,
    // 100), the last taking the remainder. A count of 0 still gives one slice, so `work` is called
    // once with an empty range.
    slices = std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1, std::max<std::size_t>(slices, 1));
    const std::size_t each = count / slices;
    std::vector<std::exception_ptr> errors(slices);
    const auto run = [&](std::size_t s) {
        try {
            work(s, s * each, s + 1 == slices ? count : (s + 1) * each);
        } catch (...) {
            // An exception leaving a thread's function would end the program. Each slice writes
            // only its own element, so no lock is needed.
            errors[s] = std::current_exception();
        }
    };
    {
        std::vector<std::unique_ptr<Worker>> workers;
        workers.reserve(slices - 1);
        for (std::size_t s = 1; s < slices; ++s) {
            workers.push_back(std::make_unique<Worker>([&run, s] { run(s); }));
            if (!workers.back()->Started())
                run(s); // no thread to be had: the slice is done here
        }
        run(0);
    } // the workers are waited for here
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void ForEachTask(std::size_t count, std::size_t workers,
                 const std::function<void(std::size_t, std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    ForEachSlice(std::min(count, workers), workers, 1, [&](std::size_t worker, std::size_t, std::size_t) {
        // The atomic increment hands each task to one worker. A task that throws ends its own
        // worker's loop, while the others go on taking tasks.
        for (std::size_t task = next++; task < count; task = next++)
            work(worker, task);
    });
}

std::size_t MemorySlices() {
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 here.
    return std::clamp<std::size_t>(Processors(), 1, 4);
}

} // namespace platform
