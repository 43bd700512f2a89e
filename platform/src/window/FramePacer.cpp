/*
 * Monotonic nanosecond clock and an absolute-deadline sleep on the same clock, which the frame
 * pacing uses together.
 */
#include "window/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace Platform {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepUntilNs(std::int64_t deadlineNs) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
    until.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
    // EINTR retries with the same absolute deadline, so an interruption adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace Platform
