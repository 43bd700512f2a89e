// A decoded picture's pixels, in pages of their own that go back to the system when the buffer is
// released. Pictures are decoded on the workers, and the workers' heaps kept the freed buffers of
// every reload (F4 releases and reloads every picture): a long run grew by megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

class PixelBuffer {
public:
    PixelBuffer() = default;
    // count pixels, not written (the system's fresh pages read as zero); empty when it cannot be had.
    explicit PixelBuffer(std::size_t count);
    ~PixelBuffer();
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    std::uint32_t* Data() const { return pixels_; }
    explicit operator bool() const { return pixels_ != nullptr; }

private:
    void Release();

    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
};

} // namespace Platform
