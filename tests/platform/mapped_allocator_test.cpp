// Large buffers filled on workers: present in memory from the start, given back when freed.
#include "MappedAllocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

// Pages of [data, data + bytes) that are in memory.
std::size_t ResidentPages(const void* data, std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> present((bytes + page - 1) / page);
    if (mincore(const_cast<void*>(data), bytes, present.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char p : present)
        count += p & 1;
    return count;
}

// Whether the kernel maps pages ahead on request (Linux 5.14 on).
bool KernelPopulates() {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    const bool populates = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    return populates;
}

TEST(MappedAllocator, LargeBuffersArePresentBeforeTheyAreWritten) {
    if (Platform::MappedBlocks::kMappedBytes == std::size_t(-1)) GTEST_SKIP() << "a sanitizer's allocator";
    if (!KernelPopulates()) GTEST_SKIP() << "the kernel does not map pages ahead";
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // A small picture, a 640 x 480 one and a font file's size: below and above the huge-page size.
    for (std::size_t bytes : {std::size_t{300} << 10, std::size_t{640 * 480 * 4}, std::size_t{1924864}}) {
        SCOPED_TRACE(bytes);
        Platform::MappedBytes buffer;
        buffer.resize(bytes);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % page, 0u);
        // Each page's first write would otherwise be a fault on the thread filling it.
        EXPECT_EQ(ResidentPages(buffer.data(), bytes), (bytes + page - 1) / page);
    }
}

TEST(MappedAllocator, GrowingKeepsTheElements) {
    Platform::MappedVector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 200000; ++i)
        pixels.push_back(i * 2654435761u);
    std::size_t wrong = 0;
    for (std::uint32_t i = 0; i < pixels.size(); ++i)
        wrong += pixels[i] != i * 2654435761u;
    EXPECT_EQ(wrong, 0u);
    pixels.shrink_to_fit();
    EXPECT_EQ(pixels[199999], 199999u * 2654435761u);
}

} // namespace
