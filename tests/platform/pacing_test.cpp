// Frame pacing: deadlines without drift, skipping after a stall, flips that sleep rather than spin,
// and the choice between the display's vertical blank and the timer.
#include "platform_test_support.h"

#include "FramePacer.h"
#include "PacingChoice.h"

#include <chrono>
#include <sys/resource.h>

namespace {

using Platform::FramePace;
using Platform::FramePacer;
using Platform::PacingChoice;
using Platform::PacingSituation;

// Deadline k must be start + k * 1e9 / 60 in integer nanoseconds, for example start + 16'666'666
// at k = 1. A period rounded once and then added up would drift, so only a deadline worked out
// from the frame count lands exactly on start + 100 s after 6000 frames.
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

// The first deadline is 16'666'666 ns. Ten milliseconds past it is still within one period, so the
// next deadline is the second beat, 33'333'333, rather than now plus a period.
TEST(FramePacer, SlightlyLateFramesKeepTheBeat) {
    FramePacer pacer(60);
    pacer.Start(0);
    std::int64_t first = pacer.NextDeadline(0);
    // Finishing 10 ms after the first deadline still aims at the second one, not 16.7 ms later.
    std::int64_t second = pacer.NextDeadline(first + 10'000'000);
    EXPECT_EQ(second, 2 * 1'000'000'000LL / 60);
}

// After a 2 s stall the missed deadlines are dropped, not run back to back. The next deadline lies
// within one period after the stall (+1 allows for integer rounding), and the one after it follows
// a period later.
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

// Nanoseconds in a millisecond; all times here are nanosecond counts.
constexpr std::int64_t kMs = 1'000'000;

// Presents a second and a half long, each `step` after the one before; whether the choice fell back.
bool PresentFor(PacingChoice& choice, std::int64_t step, std::int64_t* now) {
    // fellBack is sticky: it stays true once any present triggered a fallback. The loop leaves
    // *now at the first step at or past the end, so the caller can carry on from there.
    bool fellBack = false;
    for (std::int64_t end = *now + 1500 * kMs; *now < end; *now += step)
        fellBack = choice.Presented(*now) || fellBack;
    return fellBack;
}

// One simulated display: its refresh rate, whether the driver grants vertical sync, whether
// presents return without waiting (modelled as 0.2 ms apart), and Brisel's expected pace and
// description.
struct DisplayCase {
    const char* name;
    double refreshHz;
    bool driverGrantsVsync;
    bool presentsReturnAtOnce;
    FramePace brisel; // BriselSub's is always its own (no wait in the flip)
    const char* briselSays;
};

TEST(PacingChoice, BriselWaitsForTheVerticalBlankOnlyOnSixtyHzDisplaysThatHonourIt) {
    const DisplayCase cases[] = {
        {"60 Hz", 60, true, false, FramePace::VerticalBlank, "vertical blank of a 60 Hz display"},
        {"59.94 Hz", 59.94, true, false, FramePace::VerticalBlank, "vertical blank of a 59.94 Hz display"},
        {"61 Hz", 61, true, false, FramePace::VerticalBlank, "vertical blank of a 61 Hz display"},
        {"59 Hz", 59, true, false, FramePace::VerticalBlank, "vertical blank of a 59 Hz display"},
        {"58.5 Hz", 58.5, true, false, FramePace::Timer, "timer at 60 frames a second (a 58.5 Hz display)"},
        {"61.5 Hz", 61.5, true, false, FramePace::Timer, "timer at 60 frames a second (a 61.5 Hz display)"},
        {"50 Hz", 50, true, false, FramePace::Timer, "timer at 60 frames a second (a 50 Hz display)"},
        {"75 Hz", 75, true, false, FramePace::Timer, "timer at 60 frames a second (a 75 Hz display)"},
        {"120 Hz", 120, true, false, FramePace::Timer, "timer at 60 frames a second (a 120 Hz display)"},
        {"144 Hz", 144, true, false, FramePace::Timer, "timer at 60 frames a second (a 144 Hz display)"},
        {"rate unknown", 0, true, false, FramePace::Timer,
         "timer at 60 frames a second (a display of unknown rate)"},
        {"vertical sync refused", 60, false, false, FramePace::Timer,
         "timer at 60 frames a second (a 60 Hz display, vertical sync not honoured)"},
        {"presents return at once", 60, true, true, FramePace::Timer,
         "timer at 60 frames a second (a 60 Hz display, vertical sync not honoured)"},
    };
    for (const DisplayCase& c : cases) {
        for (bool brisel : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (brisel ? ", Brisel" : ", BriselSub"));
            PacingSituation situation;
            situation.pacedFlavour = brisel;
            situation.refreshHz = c.refreshHz;
            const bool asks = Platform::WantsVerticalSync(situation);
            // Vertical sync is asked for only by the paced flavour and only for rates in [59, 61].
            // For example, 59 and 61 qualify, while 58.5, 61.5 and an unknown rate of 0 do not.
            EXPECT_EQ(asks, brisel && c.refreshHz >= 59 && c.refreshHz <= 61);
            situation.vsyncGranted = asks && c.driverGrantsVsync;

            PacingChoice choice;
            EXPECT_TRUE(choice.Settle(situation, true)) << "start-up always says which pace it took";
            std::int64_t now = 5'000 * kMs;
            // Presents that return at once arrive every 0.2 ms. Otherwise they arrive once per
            // refresh, taken as 60 Hz when the rate is unknown so that no division by 0 occurs.
            const std::int64_t step =
                c.presentsReturnAtOnce
                    ? kMs / 5
                    : static_cast<std::int64_t>(1e9 / (c.refreshHz > 0 ? c.refreshHz : 60));
            const bool fellBack = PresentFor(choice, step, &now);
            const FramePace expected = brisel ? c.brisel : FramePace::None;
            EXPECT_EQ(choice.Pace(), expected);
            // Only Brisel with vertical sync granted but presents that do not wait falls back.
            // BriselSub has no pace to give up, so quick presents never report a fallback for it.
            EXPECT_EQ(fellBack, brisel && c.presentsReturnAtOnce);
            if (brisel)
                EXPECT_EQ(choice.Describe(), std::string("exbplatform: pacing: ") + c.briselSays);
            else
                EXPECT_EQ(choice.Describe(), "exbplatform: pacing: 15 ms wait after each flip");
        }
    }
}

// Unpaced or headless runs never ask for vertical sync. Even with vsyncGranted forced true,
// ChoosePace gives None when unpaced, Timer for headless Brisel, and None for BriselSub.
TEST(PacingChoice, UnpacedAndHeadlessRunsNeverAskForVerticalSync) {
    struct Case {
        bool brisel, unpaced, headless;
        FramePace pace;
    } const cases[] = {
        {true, true, false, FramePace::None},  {false, true, false, FramePace::None},
        {true, false, true, FramePace::Timer}, {false, false, true, FramePace::None},
        {true, true, true, FramePace::None},
    };
    for (const Case& c : cases) {
        // The aggregate fills pacedFlavour, unpaced, headless, refreshHz and vsyncGranted, in that
        // order.
        PacingSituation situation{c.brisel, c.unpaced, c.headless, 60, false};
        EXPECT_FALSE(Platform::WantsVerticalSync(situation)) << c.brisel << c.unpaced << c.headless;
        situation.vsyncGranted = true; // even forced on by SDL_RENDER_VSYNC
        EXPECT_EQ(Platform::ChoosePace(situation), c.pace) << c.brisel << c.unpaced << c.headless;
    }
}

// Short bursts of quick presents do not count as a lost vertical sync: first the driver's two
// queued frames, then three presents after a 1 s stall. Only presents that keep returning 1 ms
// apart for the full 1.5 s switch to the timer, and after that PresentFor reports no second
// fallback.
TEST(PacingChoice, HonouredVerticalSyncSurvivesQueuedFramesAndStallsButNotLaterQuickPresents) {
    PacingChoice choice;
    choice.Settle(PacingSituation{true, false, false, 60, true}, true);
    std::int64_t now = 0;
    const std::int64_t period = 1'000'000'000 / 60;
    // The driver queues two frames: their presents return at once, then each waits a refresh.
    EXPECT_FALSE(choice.Presented(now));
    EXPECT_FALSE(choice.Presented(now += kMs / 10));
    EXPECT_FALSE(PresentFor(choice, period, &now));
    // Loading a stage stalls for a second; the queue refills at once afterwards.
    now += 1000 * kMs;
    EXPECT_FALSE(choice.Presented(now));
    EXPECT_FALSE(choice.Presented(now += kMs / 10));
    EXPECT_FALSE(choice.Presented(now += kMs / 10));
    EXPECT_FALSE(PresentFor(choice, period, &now));
    EXPECT_EQ(choice.Pace(), FramePace::VerticalBlank);
    // Later the presents stop waiting (the driver dropped vertical sync): the timer takes over.
    EXPECT_TRUE(PresentFor(choice, kMs, &now));
    EXPECT_EQ(choice.Pace(), FramePace::Timer);
    EXPECT_FALSE(PresentFor(choice, kMs, &now)) << "the timer is not given up again";
}

// The second argument marks start-up, which always reports. Later calls report only a change of
// pace or of rate, so 144 Hz to 75 Hz reports even though both use the timer. Once the choice has
// fallen back, settling again on 59.94 Hz reports, because the pace returns to VerticalBlank. The
// presents are then watched afresh, so later quick presents fall back once more.
TEST(PacingChoice, ADecisionAgainTellsOnlyWhenThePaceOrTheRateChanges) {
    PacingChoice choice;
    choice.Settle(PacingSituation{true, false, false, 60, true}, true);
    EXPECT_FALSE(choice.Settle(PacingSituation{true, false, false, 60, true}, false))
        << "F4 on the same display";
    EXPECT_TRUE(choice.Settle(PacingSituation{true, false, false, 144, false}, false)) << "moved to 144 Hz";
    EXPECT_EQ(choice.Pace(), FramePace::Timer);
    EXPECT_TRUE(choice.Settle(PacingSituation{true, false, false, 75, false}, false)) << "moved to 75 Hz";
    EXPECT_TRUE(choice.Settle(PacingSituation{true, false, false, 59.94, true}, false)) << "back to 60 Hz";
    EXPECT_EQ(choice.Pace(), FramePace::VerticalBlank);
    // After a fallback, deciding again watches the presents afresh.
    std::int64_t now = 0;
    EXPECT_TRUE(PresentFor(choice, kMs, &now));
    EXPECT_TRUE(choice.Settle(PacingSituation{true, false, false, 59.94, true}, false));
    EXPECT_EQ(choice.Pace(), FramePace::VerticalBlank);
    EXPECT_TRUE(PresentFor(choice, kMs, &now));
    EXPECT_EQ(choice.Pace(), FramePace::Timer);
}

// Process CPU time in seconds, user plus system; the two microsecond fields are summed before
// dividing.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Start is deferred so each test can choose the text encoding and pacing before the platform
// starts.
class Pacing : public PlatformTesting::PlatformTest {
protected:
    void SetUp() override {
        startInSetUp_ = false;
        PlatformTest::SetUp();
    }
};

// Shift JIS selects Brisel's flavour, and pacing is turned on. The first flip comes before timing
// starts. Thirty paced flips at 60 a second take about 0.5 s; the bounds of 0.45 s and 1.5 s leave
// room for scheduling. CPU time under half the wall time shows the flips slept.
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

// Under the default flavour, flips do not wait, so 30 flips finish in under 0.4 s. WaitTimer(15)
// must still return 0 after at least 14 ms, which allows for clock granularity.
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

// If either the flips or WaitTimer(15) waited, 60 rounds would take at least 0.9 s. Staying under
// 0.5 s shows that neither waits.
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
