// PNG decoding and encoding over libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <new>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

namespace Platform {

// Memory for decoded pixels. Large blocks are mapped straight from the system and given back when
// freed: decodes run on workers whose heaps would otherwise each keep the freed pictures of every
// reload. New elements are left uninitialised: the decoder writes every pixel (a decode that stops
// short fails), and zeroing them first was a second pass over fresh memory.
template <class T> struct PixelAllocator {
    using value_type = T;
    static constexpr std::size_t kMappedBytes = std::size_t{256} << 10;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kMappedBytes) return std::allocator<T>().allocate(count);
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (count * sizeof(T) < kMappedBytes) {
            std::allocator<T>().deallocate(block, count);
            return;
        }
        munmap(block, count * sizeof(T));
    }
    template <class U> void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels; // 0xAARRGGBB, row by row
};

// The whole of a file; on failure reason says why.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason);

// Checks a PNG's structure without decoding it: the signature, a valid IHDR first, every chunk
// inside the file, critical chunks with their CRC, image data and the end chunk. Truncated or
// damaged files fail here; one that passes fails to decode only if its compressed data is wrong.
bool CheckPngStructure(const std::uint8_t* data, std::size_t size, int* width, int* height,
                       std::string& reason);

// Decodes any PNG (palette, grey, 16-bit, interlaced) to 8-bit ARGB. On failure reason says why.
bool DecodePngFile(const std::string& path, DecodedImage& image, std::string& reason);
bool DecodePngMemory(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& reason);

// Writes 0xAARRGGBB pixels as an 8-bit RGB PNG (alpha dropped: screenshots are opaque).
bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height);

} // namespace Platform
