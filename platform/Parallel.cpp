#include "platform/Parallel.h"
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void ForEachSlice(std::size_t count, std::size_t slices, std::size_t minimum,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    slices = std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1, std::max<std::size_t>(slices, 1));
    const std::size_t each = count / slices;
    std::vector<std::exception_ptr> errors(slices);
    std::vector<std::thread> threads;
    threads.reserve(slices - 1);
    const auto run = [&](std::size_t s) {
        try {
            work(s, s * each, s + 1 == slices ? count : (s + 1) * each);
        } catch (...) {
            errors[s] = std::current_exception();
        }
    };
    for (std::size_t s = 1; s < slices; ++s) {
        try {
            threads.emplace_back(run, s);
        } catch (const std::system_error&) {
            run(s); // no thread to be had: the slice is done here
        }
    }
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void ForEachTask(std::size_t count, std::size_t workers,
                 const std::function<void(std::size_t, std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    ForEachSlice(std::min(count, workers), workers, 1, [&](std::size_t worker, std::size_t, std::size_t) {
        for (std::size_t task = next++; task < count; task = next++)
            work(worker, task);
    });
}

std::size_t MemorySlices() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

} // namespace platform
