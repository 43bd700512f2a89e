// Memory for large buffers filled on a worker (decoded pictures, a font file's bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "ForeignAllocator.h"

namespace Platform {

namespace MappedBlocks {

// Blocks from this size on are mapped from the system rather than taken from the heap (never under a
// sanitizer, whose allocator checks reads past a block's end).
#ifdef EXB_FOREIGN_ALLOCATOR
inline constexpr std::size_t kMappedBytes = std::size_t(-1);
#else
inline constexpr std::size_t kMappedBytes = std::size_t{256} << 10;
#endif

// A block of at least bytes, present in memory before it is returned (in huge pages where the system
// has them), or null. Workers' heaps would each keep the freed pictures of every reload, and a
// buffer's first write faulting page by page was half of a picture's decode.
void* Map(std::size_t bytes);
void Unmap(void* block, std::size_t bytes);

} // namespace MappedBlocks

// Large blocks come from MappedBlocks and go back to the system when freed. New elements are left
// uninitialised: the writer fills every one, and zeroing them first was a second pass.
template <class T> struct MappedAllocator {
    using value_type = T;
    static_assert(std::is_trivially_destructible_v<T>);

    MappedAllocator() = default;
    template <class U> MappedAllocator(const MappedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < MappedBlocks::kMappedBytes) return std::allocator<T>().allocate(count);
        void* block = MappedBlocks::Map(bytes);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (count * sizeof(T) < MappedBlocks::kMappedBytes) {
            std::allocator<T>().deallocate(block, count);
            return;
        }
        MappedBlocks::Unmap(block, count * sizeof(T));
    }
    template <class U> void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const MappedAllocator<U>&) const noexcept { return true; }
};

template <class T> using MappedVector = std::vector<T, MappedAllocator<T>>;
using MappedBytes = MappedVector<std::uint8_t>;

} // namespace Platform
