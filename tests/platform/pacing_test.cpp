// Frame pacing: deadlines without drift, skipping after a stall, and flips that sleep rather than spin.
#include "platform_test_support.h"

#include "FramePacer.h"

#include <chrono>
#include <sys/resource.h>

namespace {

using Platform::FramePacer;

TEST(FramePacer, DeadlinesFallOnWholeSixtiethsWithoutDrift) {
    FramePacer pacer(60);
    const std::int64_t start = 1'000'000'000;
    pacer.Start(start);
    std::int64_t due = 0;
    for (int frame = 1; frame <= 6000; ++frame) {
        // A flip that finishes early in its frame.
        due = pacer.NextDeadline(due == 0 ? start : due);
        ASSERT_EQ(due, start + static_cast<std::int64_t>(frame) * 1'000'000'000 / 60) << frame;
    }
    EXPECT_EQ(due, start + 100'000'000'000) << "6000 frames are exactly 100 seconds";
}

TEST(FramePacer, SlightlyLateFramesKeepTheBeat) {
    FramePacer pacer(60);
    pacer.Start(0);
    std::int64_t first = pacer.NextDeadline(0);
    // Finishing 10 ms after the first deadline still aims at the second one, not 16.7 ms later.
    std::int64_t second = pacer.NextDeadline(first + 10'000'000);
    EXPECT_EQ(second, 2 * 1'000'000'000LL / 60);
}

TEST(FramePacer, AStallSkipsTheMissedFramesInsteadOfRushing) {
    FramePacer pacer(60);
    pacer.Start(0);
    pacer.NextDeadline(0);
    const std::int64_t afterStall = 2'000'000'000; // two seconds in the background
    std::int64_t due = pacer.NextDeadline(afterStall);
    EXPECT_GT(due, afterStall);
    EXPECT_LE(due - afterStall, pacer.PeriodNs() + 1);
    std::int64_t next = pacer.NextDeadline(due);
    EXPECT_NEAR(static_cast<double>(next - due), static_cast<double>(pacer.PeriodNs()), 1.0);
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Pacing : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        startInSetUp_ = false;
        PlatformTest::SetUp();
    }
};

TEST_F(Pacing, BriselFlipsAtSixtyPerSecondAndSleepsBetween) {
    PlatformAutomation::SetTextEncoding(PlatformAutomation::TextEncoding::ShiftJis); // Brisel's flavour
    PlatformAutomation::SetUnpaced(false);
    Start();
    ScreenFlip();
    auto begin = std::chrono::steady_clock::now();
    double cpuBegin = CpuSeconds();
    for (int i = 0; i < 30; ++i)
        ScreenFlip();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    double cpu = CpuSeconds() - cpuBegin;
    EXPECT_GT(wall, 0.45);
    EXPECT_LT(wall, 1.5);
    EXPECT_LT(cpu, wall * 0.5) << "a paced flip sleeps instead of spinning";
}

TEST_F(Pacing, BriselSubFlipsWithoutWaitingAndWaitTimerWaits) {
    PlatformAutomation::SetUnpaced(false);
    Start();
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i)
        ScreenFlip();
    double flips = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_LT(flips, 0.4);
    begin = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitTimer(15), 0);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(waited, 0.014);
}

TEST_F(Pacing, UnpacedRunsDoNotWaitAtAll) {
    PlatformAutomation::SetTextEncoding(PlatformAutomation::TextEncoding::ShiftJis);
    Start(); // the fixture runs unpaced
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
        ScreenFlip();
        WaitTimer(15);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_LT(wall, 0.5);
}

} // namespace
