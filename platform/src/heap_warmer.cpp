#include "HeapWarmer.h"

#include "ForeignAllocator.h"

#include "WorkerPool.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Platform::HeapWarmer {
namespace {

// Blocks under this size come from the heap (glibc's largest setting): a picture of 2048 x 2048 and
// everything smaller.
constexpr int kHeapBlockLimit = 32 << 20;
// Free memory at the top of the heap kept for reuse before any is given back: at least this much, and
// all that the largest warming wrote (start-up's pictures are made in it after the sound loads have
// freed their buffers; giving it back then had them fault page by page after all).
constexpr int kKeptFreeBytes = 4 << 20;
// The heap grows by at least this much at a time, so that a growth leaves room that Follow warms.
constexpr int kGrowthBytes = 4 << 20;
// Huge pages where the system has them: a virtual machine maps one in a single trip to the
// hypervisor, where small pages cost one each at their first write.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kStripeBytes = 1 << 20;
constexpr std::uintptr_t kPopulateBytes = 128 << 10;
// The most one warming writes: the block asked for and what was already free above it.
constexpr std::uintptr_t kMaxWarmBytes = 64 << 20;

// One warming: its stripes are shared out between a few jobs.
struct Warming {
    std::atomic<std::uintptr_t> next;
    std::uintptr_t end;
    std::atomic<int> jobsLeft;
};

struct Warmer {
    std::mutex guard;
    std::vector<Job<bool>> jobs;
    std::atomic<bool> working{false};
    bool warmedOnce = false;
    int keptFreeBytes = kKeptFreeBytes;
    std::uintptr_t warmedEnd = 0; // 0: the heap is not ours to warm

    // Called with the guard held.
    void WaitForJobs() {
        for (Job<bool>& job : jobs)
            job.Wait();
        jobs.clear();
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
    // Written before the calls below could refuse it: only where it is all mapped.
    std::array<unsigned char, kStripeBytes / 4096> resident{};
    if (end - begin > kStripeBytes ||
        mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0)
        return;
    // Maps the pages, a few at a time: each call holds the process's address space, which other
    // threads' maps wait for. A write first brings a whole huge page in where there are any (under
    // the mapping's own lock), which the call then finds there; the range is glibc's own heap, which
    // does not shrink while it is warmed. The writes below make the pages truly present on a virtual
    // machine. A range the call refuses (or a kernel without it) is left alone.
    for (std::uintptr_t at = begin; at < end; at += kPopulateBytes) {
        __atomic_fetch_or(reinterpret_cast<unsigned char*>(at), static_cast<unsigned char>(0),
                          __ATOMIC_RELAXED);
        if (madvise(reinterpret_cast<void*>(at), std::min(kPopulateBytes, end - at), MADV_POPULATE_WRITE) !=
            0)
            return;
    }
    for (std::uintptr_t page = begin; page < end; page += PageSize())
        __atomic_fetch_or(reinterpret_cast<unsigned char*>(page), static_cast<unsigned char>(0),
                          __ATOMIC_RELAXED);
}

// Stripes in rising order, shared out between a few jobs: the game thread takes the low end first,
// and a first write costs a trip to the hypervisor on a virtual machine, which jobs make in parallel.
// The jobs are unhurried: at start-up they held the workers that the font's lookup and the title's
// pictures wait for. The last job to end lets the heap shrink again.
bool TouchStripes(Warmer& warmer, Warming& warming) {
    for (std::uintptr_t stripe; (stripe = warming.next.fetch_add(kStripeBytes)) < warming.end;)
        TouchStripe(stripe, std::min(stripe + kStripeBytes, warming.end));
    if (warming.jobsLeft.fetch_sub(1) == 1) {
        mallopt(M_TRIM_THRESHOLD, warmer.keptFreeBytes);
        warmer.working.store(false, std::memory_order_release);
    }
    return true;
}

// Called with the guard held and no warming under way. The heap must not shrink while it is written,
// so trimming stops before the range is read.
bool StartWarming(Warmer& warmer, std::uintptr_t begin) {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const std::uintptr_t end = HeapEnd();
    if (end <= begin) {
        mallopt(M_TRIM_THRESHOLD, warmer.keptFreeBytes);
        return false;
    }
    warmer.WaitForJobs();
    const std::uintptr_t hugeBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(kHugePage - 1);
    if (hugeBegin < hugeEnd) madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    const int count = WorkerPool::Threads(WorkerPool::Lane::Unhurried);
    auto warming = std::make_shared<Warming>();
    warming->next = begin;
    warming->end = end;
    warming->jobsLeft = count;
    warmer.working.store(true, std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        warmer.jobs.push_back(Job<bool>::Start([&warmer, warming] { return TouchStripes(warmer, *warming); },
                                               WorkerPool::Lane::Unhurried));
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
    warmer.WaitForJobs();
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
        mallopt(M_TRIM_THRESHOLD, warmer.keptFreeBytes);
        return 0;
    }
    const std::uintptr_t begin = (start + PageSize() - 1) & ~(PageSize() - 1);
    // The allocator gives back all but its padding once the free top reaches the threshold: kept
    // above what is warmed, until more than a growth's worth is freed on top of it.
    warmer.keptFreeBytes = std::max(warmer.keptFreeBytes, static_cast<int>(end - begin) + kGrowthBytes);
    return StartWarming(warmer, begin) ? warmer.warmedEnd - begin : 0;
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
    StartWarming(warmer, warmer.warmedEnd);
}

void Wait() {
    Warmer& warmer = GetWarmer();
    std::lock_guard lock(warmer.guard);
    warmer.WaitForJobs();
}

} // namespace Platform::HeapWarmer
