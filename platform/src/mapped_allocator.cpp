#include "MappedAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

namespace Platform::MappedBlocks {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// From this size a block is rounded up to whole huge pages: one fault then backs 2 MB, where small
// pages cost a fault (a trip to the hypervisor on a virtual machine) each.
constexpr std::size_t kHugeFrom = std::size_t{1} << 20;

std::size_t PageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t MappedLength(std::size_t bytes) {
    const std::size_t unit = bytes >= kHugeFrom ? kHugePage : PageSize();
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

void* Map(std::size_t bytes) {
    const std::size_t length = MappedLength(bytes);
    if (length < bytes) return nullptr;
    const bool huge = bytes >= kHugeFrom;
    // Huge pages need an aligned range: map a huge page more and give back the ends.
    const std::size_t asked = huge ? length + kHugePage : length;
    if (asked < length) return nullptr;
    void* mapped = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* begin = static_cast<char*>(mapped);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(mapped);
        auto* aligned = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
        if (aligned > begin) munmap(begin, static_cast<std::size_t>(aligned - begin));
        char* const end = aligned + length;
        if (begin + asked > end) munmap(end, static_cast<std::size_t>(begin + asked - end));
        begin = aligned;
        madvise(begin, length, MADV_HUGEPAGE);
        // A write faults a whole huge page in, under the mapping's own lock; the call below then
        // finds it there instead of zeroing it with the process's address space held.
        for (std::size_t at = 0; at < bytes; at += kHugePage)
            *static_cast<volatile char*>(begin + at) = 0;
    }
    // Backed in one call. Only what was asked for: without huge pages the rounding stays unbacked.
    // A kernel without the call leaves the pages to fault in as they are written.
    const std::size_t used = (bytes + PageSize() - 1) / PageSize() * PageSize();
    madvise(begin, used, MADV_POPULATE_WRITE);
    return begin;
}

void Unmap(void* block, std::size_t bytes) {
    if (block) munmap(block, MappedLength(bytes));
}

} // namespace Platform::MappedBlocks
