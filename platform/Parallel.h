#pragma once
#include <cstddef>
#include <functional>

namespace platform {

// Runs `work(slice, first, last)` over [0, count) cut into at most `slices` ranges, numbered from 0, of about
// equal length and at least `minimum` long (or one range), the first on the calling thread and the others on
// threads of their own; returns once all have ended. An exception thrown by any slice is thrown again here (the first slice's first).
// `work` must be safe to run on several threads at once for different ranges.
void ForEachSlice(std::size_t count, std::size_t slices, std::size_t minimum,
                  const std::function<void(std::size_t slice, std::size_t first, std::size_t last)>& work);

// Runs `work(worker, task)` for every task in [0, count) on at most `workers` threads (numbered from 0, the
// first the calling thread), each taking the next task not yet taken, in order, when it is free: tasks of
// unequal size share out well when the larger ones come first. Exceptions as ForEachSlice's.
void ForEachTask(std::size_t count, std::size_t workers,
                 const std::function<void(std::size_t worker, std::size_t task)>& work);

// The slices worth using for work that reads memory hard: a few, not every core, as the machine is shared.
std::size_t MemorySlices();

} // namespace platform
