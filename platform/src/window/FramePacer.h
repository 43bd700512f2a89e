// Paces frames to a fixed rate with absolute deadlines: frame k is due at start + k / rate, so
// rounding never accumulates into drift. A frame that comes more than a whole frame late (the
// game was paused or stalled) skips the missed deadlines instead of rushing to catch up.
#pragma once

#include <cstdint>

namespace Platform {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond) : rate_(framesPerSecond) {}

    void Start(std::int64_t nowNs) {
        startNs_ = nowNs;
        frame_ = 0;
    }

    // Called after a frame is shown at nowNs: the time the next frame is due, never in the past
    // by more than one frame.
    std::int64_t NextDeadline(std::int64_t nowNs) {
        ++frame_;
        std::int64_t due = DeadlineOf(frame_);
        if (nowNs - due >= PeriodNs()) {
            frame_ = (nowNs - startNs_) * rate_ / kNsPerSecond + 1;
            due = DeadlineOf(frame_);
        }
        return due;
    }

    std::int64_t PeriodNs() const { return kNsPerSecond / rate_; }

private:
    static constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    std::int64_t DeadlineOf(std::int64_t frame) const { return startNs_ + frame * kNsPerSecond / rate_; }

    std::int64_t rate_;
    std::int64_t startNs_ = 0;
    std::int64_t frame_ = 0;
};

// Monotonic clock in nanoseconds, and a sleep until such a time (no busy-wait).
std::int64_t MonotonicNs();
void SleepUntilNs(std::int64_t deadlineNs);

} // namespace Platform
