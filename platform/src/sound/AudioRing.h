// A single-producer, single-consumer ring of stereo 16-bit frames. The streaming side writes, the
// audio callback reads; neither waits for the other.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Platform {

class AudioRing {
public:
    // capacityFrames is rounded up to a power of two.
    explicit AudioRing(int capacityFrames) {
        uint64_t capacity = 1;
        while (capacity < static_cast<uint64_t>(capacityFrames))
            capacity <<= 1;
        mask_ = capacity - 1;
        data_.assign(capacity * 2, 0);
    }

    int Capacity() const { return static_cast<int>(mask_ + 1); }

    // Consumer side.
    int Available() const {
        return static_cast<int>(write_.load(std::memory_order_acquire) -
                                read_.load(std::memory_order_relaxed));
    }
    const int16_t* Frame(int offset) const {
        return &data_[((read_.load(std::memory_order_relaxed) + static_cast<uint64_t>(offset)) & mask_) * 2];
    }
    void Consume(int frames) {
        read_.store(read_.load(std::memory_order_relaxed) + static_cast<uint64_t>(frames),
                    std::memory_order_release);
    }

    // Producer side: a span of free frames that does not wrap, then Commit what was written.
    int Free() const {
        return Capacity() - static_cast<int>(write_.load(std::memory_order_relaxed) -
                                             read_.load(std::memory_order_acquire));
    }
    int16_t* WriteSpan(int& frames) {
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t start = write & mask_;
        const uint64_t untilWrap = mask_ + 1 - start;
        const uint64_t free = static_cast<uint64_t>(Free());
        frames = static_cast<int>(free < untilWrap ? free : untilWrap);
        return &data_[start * 2];
    }
    void Commit(int frames) {
        write_.store(write_.load(std::memory_order_relaxed) + static_cast<uint64_t>(frames),
                     std::memory_order_release);
    }

    // Only while neither side is using the ring.
    void Reset() {
        read_.store(0, std::memory_order_relaxed);
        write_.store(0, std::memory_order_release);
    }

private:
    // The frames from read_ to write_ are the consumer's, the rest the producer's: each side hands frames
    // over by storing its index (release) after it is done with them.
    std::vector<int16_t> data_;
    uint64_t mask_ = 0;
    std::atomic<uint64_t> read_{0};  // atomic: stored by the consumer
    std::atomic<uint64_t> write_{0}; // atomic: stored by the producer
};

} // namespace Platform
