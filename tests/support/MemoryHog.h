#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Takes address space and heap from the process as a machine whose memory is spent would, and gives it all
// back when destroyed.
//
// Every free region of the address space below `below` is reserved (never committed, so it costs no memory);
// with `heapFrom` set, the heap's own free blocks of that size and more are then taken too, so that any
// allocation of `heapFrom` bytes or more fails while small ones still find room.
class MemoryHog {
public:
    explicit MemoryHog(std::uintptr_t below, std::size_t heapFrom = 0) {
        regions_.reserve(1 << 16);
        blocks_.reserve(1 << 16);
        for (bool took = true; took;) {
            took = false;
            MEMORY_BASIC_INFORMATION info{};
            for (auto at = reinterpret_cast<const char*>(0x10000);
                 reinterpret_cast<std::uintptr_t>(at) < below && VirtualQuery(at, &info, sizeof info) == sizeof info;
                 at = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
                const auto base = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
                const std::uintptr_t start = (base + 0xFFFF) & ~std::uintptr_t{0xFFFF};
                const std::uintptr_t end = std::min<std::uintptr_t>(base + info.RegionSize, below);
                if (info.State != MEM_FREE || start >= end || regions_.size() == regions_.capacity())
                    continue;
                if (void* got = VirtualAlloc(reinterpret_cast<void*>(start), end - start, MEM_RESERVE, PAGE_NOACCESS)) {
                    regions_.push_back(got);
                    took = true;
                }
            }
        }
        for (std::size_t size = std::size_t{1} << 20; heapFrom > 0 && size >= heapFrom; size /= 2)
            while (blocks_.size() < blocks_.capacity())
                if (void* block = std::malloc(size))
                    blocks_.push_back(block);
                else
                    break;
    }
    ~MemoryHog() {
        for (void* block : blocks_)
            std::free(block);
        for (void* region : regions_)
            VirtualFree(region, 0, MEM_RELEASE);
    }
    MemoryHog(const MemoryHog&) = delete;
    MemoryHog& operator=(const MemoryHog&) = delete;

    // Everything a process can address.
    static constexpr std::uintptr_t kAll = ~std::uintptr_t{0};
    // The lower 2 GB, all that a process that is not large-address-aware has.
    static constexpr std::uintptr_t kLowHalf = std::uintptr_t{1} << 31;

private:
    std::vector<void*> regions_;
    std::vector<void*> blocks_;
};
