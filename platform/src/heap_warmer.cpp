#include "HeapWarmer.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EXB_FOREIGN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define EXB_FOREIGN_ALLOCATOR 1
#endif
#endif

namespace Platform::HeapWarmer {
namespace {

// Blocks under this size come from the heap (glibc's largest setting): a picture of 2048 x 2048 and
// everything smaller.
constexpr int kHeapBlockLimit = 32 << 20;
// Free memory at the top of the heap kept for reuse before any is given back.
constexpr int kKeptFreeBytes = 4 << 20;
// The heap grows by at least this much at a time, so that a growth leaves room that Follow warms.
constexpr int kGrowthBytes = 4 << 20;
constexpr std::uintptr_t kStripeBytes = 1 << 20;
// The most one warming writes: the block asked for and what was already free above it.
constexpr std::uintptr_t kMaxWarmBytes = 64 << 20;

struct Warmer {
    std::mutex guard;
    std::thread worker;
    std::atomic<bool> working{false};
    bool warmedOnce = false;
    std::uintptr_t warmedEnd = 0; // 0: the heap is not ours to warm

    ~Warmer() {
        if (worker.joinable()) worker.join();
    }
};

Warmer& GetWarmer() {
    static Warmer warmer;
    return warmer;
}

std::uintptr_t PageSize() {
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(PageSize() - 1);
}

// Writes every page of a stripe once without changing what it holds: the game thread may already be
// using the memory, and an atomic or of zero keeps any value written meanwhile.
void TouchStripe(std::uintptr_t begin, std::uintptr_t end) {
    // Maps the pages in one call; the writes below make them truly present on a virtual machine. A
    // range that is not all mapped and writable (or a kernel without the call) is left alone.
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0) return;
    for (std::uintptr_t page = begin; page < end; page += PageSize())
        __atomic_fetch_or(reinterpret_cast<unsigned char*>(page), static_cast<unsigned char>(0),
                          __ATOMIC_RELAXED);
}

// Stripes in rising order, shared out between a few threads: the game thread takes the low end first,
// and a first write costs a trip to the hypervisor on a virtual machine, which threads make in parallel.
void Touch(Warmer& warmer, std::uintptr_t begin, std::uintptr_t end) {
    std::atomic<std::uintptr_t> next{begin};
    auto work = [&next, end] {
        for (std::uintptr_t stripe; (stripe = next.fetch_add(kStripeBytes)) < end;)
            TouchStripe(stripe, std::min(stripe + kStripeBytes, end));
    };
    std::vector<std::thread> helpers;
    const int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 2);
    for (int i = 1; i < count; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // The heap may shrink again now that nothing writes to it.
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    warmer.working.store(false, std::memory_order_release);
}

// Called with the guard held and no worker running. The heap must not shrink under the worker, so
// trimming stops before the range is read.
bool StartWorker(Warmer& warmer, std::uintptr_t begin) {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const std::uintptr_t end = HeapEnd();
    if (end <= begin) {
        mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
        return false;
    }
    if (warmer.worker.joinable()) warmer.worker.join();
    warmer.working.store(true, std::memory_order_relaxed);
    try {
        warmer.worker = std::thread(Touch, std::ref(warmer), begin, end);
    } catch (const std::system_error&) {
        warmer.working.store(false, std::memory_order_relaxed);
        mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
        return false;
    }
    warmer.warmedEnd = end;
    return true;
}

} // namespace

std::size_t Warm(std::size_t bytes) {
#ifdef EXB_FOREIGN_ALLOCATOR
    (void)bytes;
    return 0;
#else
    Warmer& warmer = GetWarmer();
    std::lock_guard lock(warmer.guard);
    if (warmer.worker.joinable()) warmer.worker.join();
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TOP_PAD, kGrowthBytes);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // A block taken and freed at once leaves that much free at the heap's top.
    static void* volatile block; // kept from the compiler, which may drop a malloc freed at once
    block = std::malloc(bytes);
    void* const taken = block;
    const auto start = reinterpret_cast<std::uintptr_t>(taken);
    std::free(taken);
    const std::uintptr_t end = HeapEnd();
    // Only where the block lay in the free top of the program's break (glibc's own heap); under another
    // allocator, or where the heap could not grow, nothing is warmed.
    if (!taken || start >= end || end - start < bytes || end - start > kMaxWarmBytes) {
        mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
        return 0;
    }
    const std::uintptr_t begin = (start + PageSize() - 1) & ~(PageSize() - 1);
    return StartWorker(warmer, begin) ? warmer.warmedEnd - begin : 0;
#endif
}

void WarmOnce(std::size_t bytes) {
    Warmer& warmer = GetWarmer();
    {
        std::lock_guard lock(warmer.guard);
        if (warmer.warmedOnce) return;
        warmer.warmedOnce = true;
    }
    Warm(bytes);
}

void Follow() {
    Warmer& warmer = GetWarmer();
    if (warmer.warmedEnd == 0 || warmer.working.load(std::memory_order_acquire)) return;
    const std::uintptr_t end = HeapEnd();
    if (end == warmer.warmedEnd) return;
    std::lock_guard lock(warmer.guard);
    // Given back and grown again: the pages below the old end are new.
    if (end < warmer.warmedEnd) {
        warmer.warmedEnd = end;
        return;
    }
    StartWorker(warmer, warmer.warmedEnd);
}

void Wait() {
    Warmer& warmer = GetWarmer();
    std::lock_guard lock(warmer.guard);
    if (warmer.worker.joinable()) warmer.worker.join();
}

} // namespace Platform::HeapWarmer
