// The heap warmed ahead by a worker: what the game thread then allocates costs no page faults, and the
// worker never changes memory in use.
#include "HeapWarmer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

long ThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

constexpr std::size_t kPictureBytes = 640 * 480 * 4;
constexpr long kPicturePages = kPictureBytes / 4096;

// Page faults of this thread while SDL makes (and zeroes) count 640 x 480 surfaces; -1 if one failed.
long FaultsMakingSurfaces(int count) {
    const long before = ThreadFaults();
    std::vector<SDL_Surface*> surfaces;
    for (int i = 0; i < count; ++i)
        surfaces.push_back(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888));
    const long faults = ThreadFaults() - before;
    bool made = true;
    for (SDL_Surface* surface : surfaces) {
        made = made && surface;
        SDL_FreeSurface(surface);
    }
    return made ? faults : -1;
}

// SDL zeroes each surface: without the warming that is a fault per page.
void ExpectSurfacesFaultNoPages(int count) {
    const long faults = FaultsMakingSurfaces(count);
    ASSERT_GE(faults, 0);
    EXPECT_LT(faults, kPicturePages / 4) << "of " << count * kPicturePages << " pages";
}

TEST(HeapWarmer, SurfacesMadeAfterWarmingFaultNoPages) {
    // Larger than anything freed before, so that it comes from the top.
    if (Platform::HeapWarmer::Warm(std::size_t{24} << 20) == 0) GTEST_SKIP() << "not glibc's heap";
    Platform::HeapWarmer::Wait();
    ExpectSurfacesFaultNoPages(4);
}

// Start-up frees its file buffers (a sound's pages) between the warming and the pictures it makes.
TEST(HeapWarmer, WarmedMemoryIsKeptWhenABlockIsFreed) {
    if (Platform::HeapWarmer::Warm(std::size_t{24} << 20) == 0) GTEST_SKIP() << "not glibc's heap";
    Platform::HeapWarmer::Wait();
    // Big enough for the allocator to consider giving the free top back.
    void* volatile block = std::malloc(std::size_t{256} << 10);
    std::free(block);
    ExpectSurfacesFaultNoPages(12);
}

TEST(HeapWarmer, GrowthIsWarmedByFollow) {
    // Larger than anything freed before, so that it comes from the top.
    if (Platform::HeapWarmer::Warm(std::size_t{24} << 20) == 0) GTEST_SKIP() << "not glibc's heap";
    Platform::HeapWarmer::Wait();
    // Taken until the heap grows: what the growth leaves free at the top has never been written.
    std::vector<void*> held;
    const void* end = sbrk(0);
    while (sbrk(0) == end && held.size() < 256)
        held.push_back(std::malloc(kPictureBytes));
    ASSERT_NE(sbrk(0), end);
    Platform::HeapWarmer::Follow();
    Platform::HeapWarmer::Wait();
    const long before = ThreadFaults();
    auto* next = static_cast<volatile unsigned char*>(std::malloc(kPictureBytes));
    ASSERT_NE(next, nullptr);
    for (std::size_t at = 0; at < kPictureBytes; at += 4096)
        next[at] = 1;
    const long faults = ThreadFaults() - before;
    std::free(const_cast<unsigned char*>(next));
    for (void* block : held)
        std::free(block);
    EXPECT_LT(faults, kPicturePages / 4);
}

// The worker writes pages the game thread is already filling: every value must survive.
TEST(HeapWarmer, MemoryInUseKeepsItsContents) {
    constexpr std::size_t kBlocks = 48;
    constexpr std::size_t kWords = (256 << 10) / sizeof(std::uint32_t);
    if (Platform::HeapWarmer::Warm(std::size_t{24} << 20) == 0) GTEST_SKIP() << "not glibc's heap";
    std::vector<std::uint32_t*> blocks;
    for (std::size_t b = 0; b < kBlocks; ++b) {
        auto* block = static_cast<std::uint32_t*>(std::malloc(kWords * sizeof(std::uint32_t)));
        ASSERT_NE(block, nullptr);
        for (std::size_t w = 0; w < kWords; ++w)
            block[w] = static_cast<std::uint32_t>(b * 2654435761u + w) | 1u;
        blocks.push_back(block);
    }
    Platform::HeapWarmer::Wait();
    std::size_t wrong = 0;
    for (std::size_t b = 0; b < kBlocks; ++b) {
        for (std::size_t w = 0; w < kWords; ++w)
            wrong += blocks[b][w] != (static_cast<std::uint32_t>(b * 2654435761u + w) | 1u);
        std::free(blocks[b]);
    }
    EXPECT_EQ(wrong, 0u);
}

} // namespace
