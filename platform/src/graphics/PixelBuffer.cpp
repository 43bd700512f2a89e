/*
 * Maps a picture's pixels as private anonymous pages of their own and unmaps them on release or
 * destruction, so freed buffers leave the process; a move hands the mapping over and leaves the
 * source empty.
 */
#include "graphics/PixelBuffer.h"

#include <sys/mman.h>

#include <utility>

namespace Platform {

PixelBuffer::PixelBuffer(std::size_t count) {
    // A count of zero, or one whose byte size would overflow, leaves the buffer empty and false.
    if (count == 0 || count > SIZE_MAX / sizeof(std::uint32_t)) return;
    const std::size_t bytes = count * sizeof(std::uint32_t);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    pixels_ = static_cast<std::uint32_t*>(block);
    bytes_ = bytes;
}

PixelBuffer::~PixelBuffer() {
    Release();
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    // Without this check, a self-move would unmap the pages it keeps.
    if (this != &other) {
        Release();
        pixels_ = std::exchange(other.pixels_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void PixelBuffer::Release() {
    if (pixels_) munmap(pixels_, bytes_);
    pixels_ = nullptr;
    bytes_ = 0;
}

} // namespace Platform
