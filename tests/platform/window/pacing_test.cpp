// Frame pacing: deadlines without drift, skipping after a stall, flips that sleep rather than spin,
// and the choice between the display's vertical blank and the timer.
#include "platform_test_support.h"

#include "window/FramePacer.h"
#include "window/PacingChoice.h"

#include <algorithm>
#include <chrono>
#include <sys/resource.h>

namespace {

using Platform::FramePace;
using Platform::FramePacer;
using Platform::PacingChoice;
using Platform::PacingSituation;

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

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kSecond = 1000 * kMs;
// The least time between two frames while Brisel is paced at 60 Hz.
constexpr std::int64_t kFloorNs = static_cast<std::int64_t>(PacingChoice::kPresentFloor * 1e9 / 60);

// A display whose vertical blanks come every periodNs, and a driver that shows each present at the
// first blank after the frame before it. With vertical sync honoured, a present returns once fewer
// than `queue` frames wait to be shown (1: once its own is shown); ignored, it returns at once.
struct Display {
    std::int64_t periodNs;
    bool honoursVsync;
    int queue = 1;
    std::vector<std::int64_t> shownAt = {};

    std::int64_t Present(std::int64_t nowNs) {
        if (!honoursVsync) return nowNs;
        std::int64_t after = shownAt.empty() ? nowNs : std::max(nowNs, shownAt.back() + 1);
        shownAt.push_back((after + periodNs - 1) / periodNs * periodNs);
        std::size_t frame = shownAt.size() - 1;
        return frame + 1 >= static_cast<std::size_t>(queue) ? std::max(nowNs, shownAt[frame + 1 - queue])
                                                            : nowNs;
    }
};

// The game's loop as ScreenFlip paces it: a frame's work, the floor, the present, the watch, and the
// timer's sleep. Records when each frame's work ended (after its present), as EXB_FRAME_TIMES does.
struct SimulatedGame {
    explicit SimulatedGame(Display display, std::int64_t workNs = 2 * kMs)
        : display(display), workNs(workNs) {}

    Display display;
    std::int64_t workNs;
    PacingChoice choice;
    FramePacer pacer{60};
    std::int64_t now = 5 * kSecond + 123;
    std::vector<std::int64_t> frameEnds;
    int fallbacks = 0;

    bool Settle(PacingSituation situation, bool starting) {
        bool changed = choice.Settle(situation, starting);
        pacer.Start(now);
        return changed;
    }

    void Flip() {
        now = std::max(now + workNs, choice.PresentFloorNs());
        choice.PresentBegins(now);
        // Vertical sync is switched off outside the vertical blank's pace.
        if (choice.Pace() == FramePace::VerticalBlank) now = display.Present(now);
        if (choice.Presented(now)) {
            ++fallbacks;
            pacer.Start(now);
        }
        frameEnds.push_back(now);
        if (choice.Pace() == FramePace::Timer) now = std::max(now, pacer.NextDeadline(now));
    }

    // Flips for `duration`; the intervals between the ends of the frames of that stretch.
    std::vector<std::int64_t> RunFor(std::int64_t duration) {
        std::size_t first = frameEnds.size();
        for (std::int64_t end = now + duration; now < end;)
            Flip();
        std::vector<std::int64_t> intervals;
        for (std::size_t i = first + 1; i < frameEnds.size(); ++i)
            intervals.push_back(frameEnds[i] - frameEnds[i - 1]);
        return intervals;
    }
};

std::int64_t Shortest(const std::vector<std::int64_t>& intervals) {
    return *std::min_element(intervals.begin(), intervals.end());
}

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
            situation.pacedFlip = brisel;
            situation.refreshHz = c.refreshHz;
            const bool asks = Platform::WantsVerticalSync(situation);
            EXPECT_EQ(asks, brisel && c.refreshHz >= 59 && c.refreshHz <= 61);
            situation.vsyncGranted = asks && c.driverGrantsVsync;

            const std::int64_t periodNs =
                static_cast<std::int64_t>(1e9 / (c.refreshHz > 0 ? c.refreshHz : 60));
            SimulatedGame game(Display{periodNs, !c.presentsReturnAtOnce});
            EXPECT_TRUE(game.Settle(situation, true)) << "start-up always says which pace it took";
            // The first second, and a second after F4 decides again on the same display.
            std::vector<std::vector<std::int64_t>> seconds{game.RunFor(kSecond)};
            const FramePace afterFirstSecond = game.choice.Pace();
            game.Settle(situation, false);
            seconds.push_back(game.RunFor(kSecond));

            const FramePace expected = brisel ? c.brisel : FramePace::None;
            EXPECT_EQ(afterFirstSecond, expected);
            EXPECT_EQ(game.choice.Pace(), expected);
            EXPECT_EQ(game.fallbacks, brisel && c.presentsReturnAtOnce ? 2 : 0)
                << "once at start, once after F4";
            if (brisel)
                EXPECT_EQ(game.choice.Describe(), std::string("exbplatform: pacing: ") + c.briselSays);
            else
                EXPECT_EQ(game.choice.Describe(), "exbplatform: pacing: 15 ms wait after each flip");
            for (const std::vector<std::int64_t>& intervals : seconds) {
                if (!brisel) {
                    EXPECT_EQ(Shortest(intervals), game.workNs) << "BriselSub's flip does not wait";
                    continue;
                }
                EXPECT_GE(Shortest(intervals), kFloorNs);
                EXPECT_GE(intervals.size() + 1, 58u) << "frames in a second";
                EXPECT_LE(intervals.size() + 1, 64u) << "frames in a second";
                if (expected == FramePace::VerticalBlank) {
                    // Every frame is shown at the blank after the one before: the floor misses none.
                    EXPECT_EQ(*std::max_element(intervals.begin(), intervals.end()), periodNs);
                    EXPECT_EQ(Shortest(intervals), periodNs);
                }
            }
        }
    }
}

TEST(PacingChoice, PresentsThatReturnAtOnceKeepTheFloorUntilTheWatchDecidesWithinAQuarterSecond) {
    SimulatedGame game(Display{kSecond / 60, false});
    game.Settle(PacingSituation{true, false, false, 60, true}, true);
    const std::vector<std::int64_t> intervals = game.RunFor(kSecond);
    ASSERT_EQ(game.fallbacks, 1);
    // The frames before the timer took over.
    std::size_t quick = 0;
    while (quick < intervals.size() && intervals[quick] < kSecond / 60)
        ++quick;
    EXPECT_GE(quick, 10u);
    EXPECT_LE(static_cast<double>(quick * kFloorNs), 0.3 * kSecond) << quick << " frames";
    EXPECT_GE(Shortest(intervals), kFloorNs);
    for (std::size_t i = quick + 1; i < intervals.size(); ++i)
        EXPECT_NEAR(static_cast<double>(intervals[i]), 1e9 / 60, 1) << "timer, frame " << i;
    EXPECT_GE(intervals.size() + 1, 60u) << "frames in the first second";
    EXPECT_LE(intervals.size() + 1, 64u) << "frames in the first second";

    // A frame's work that takes longer than the floor: the watch still tells, later.
    SimulatedGame slow(Display{kSecond / 60, false}, 15 * kMs);
    slow.Settle(PacingSituation{true, false, false, 60, true}, true);
    slow.RunFor(kSecond);
    EXPECT_EQ(slow.fallbacks, 1);
}

TEST(PacingChoice, HonouredVerticalSyncSurvivesQueuesStallsSlowFramesAndAQuickerDisplay) {
    struct Case {
        const char* name;
        std::int64_t displayPeriodNs; // the display's own; it says 60 Hz
        int queue;
        std::int64_t workNs;
    } const cases[] = {
        {"no queue", kSecond / 60, 1, 2 * kMs},
        {"two frames queued", kSecond / 60, 2, 2 * kMs},
        {"three frames queued", kSecond / 60, 3, 2 * kMs},
        {"frames that take longer than the floor", kSecond / 60, 2, 15 * kMs},
        {"frames that miss a blank", kSecond / 60, 2, 20 * kMs},
        {"a display half a hertz quicker than it says", static_cast<std::int64_t>(1e9 / 60.5), 2, 2 * kMs},
        {"a 59.94 Hz display", static_cast<std::int64_t>(1e9 / 59.94), 2, 2 * kMs},
    };
    for (const Case& c : cases) {
        // The game's first present comes early or late in a refresh (late fills a queue furthest).
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE(std::string(c.name) + ", starting in quarter " + std::to_string(quarter));
            SimulatedGame game(Display{c.displayPeriodNs, true, c.queue}, c.workNs);
            game.now += quarter * c.displayPeriodNs / 4;
            game.Settle(PacingSituation{true, false, false, 60, true}, true);
            const std::vector<std::int64_t> first = game.RunFor(20 * kSecond);
            // Loading a stage stalls for a second; the queue refills afterwards.
            game.now += kSecond;
            game.RunFor(5 * kSecond);
            EXPECT_EQ(game.fallbacks, 0);
            EXPECT_EQ(game.choice.Pace(), FramePace::VerticalBlank);
            if (c.workNs < kFloorNs) {
                // Once the queue is full, every frame is shown at the next blank.
                EXPECT_EQ(*std::max_element(first.begin() + 30, first.end()), c.displayPeriodNs);
            }
            if (c.workNs >= kSecond / 60) continue; // never faster than the timer, whatever the driver does
            // Later the presents stop waiting (the driver dropped vertical sync): the timer takes
            // over, and no frame came under the floor meanwhile.
            game.display.honoursVsync = false;
            const std::vector<std::int64_t> after = game.RunFor(kSecond);
            EXPECT_EQ(game.fallbacks, 1);
            EXPECT_EQ(game.choice.Pace(), FramePace::Timer);
            EXPECT_GE(Shortest(after), kFloorNs);
            game.RunFor(kSecond);
            EXPECT_EQ(game.fallbacks, 1) << "the timer is not given up again";
        }
    }
}

TEST(PacingChoice, TheFloorIsOnlyUnderTheVerticalBlank) {
    PacingChoice choice;
    choice.Settle(PacingSituation{true, false, false, 60, true}, true);
    EXPECT_EQ(choice.PresentFloorNs(), 0) << "no present yet";
    choice.PresentBegins(kSecond);
    EXPECT_EQ(choice.PresentFloorNs(), kSecond + kFloorNs);
    for (const PacingSituation& other :
         {PacingSituation{true, false, false, 144, true}, PacingSituation{true, false, false, 60, false},
          PacingSituation{true, true, false, 60, true}, PacingSituation{false, false, false, 60, true},
          PacingSituation{true, false, true, 60, true}}) {
        choice.Settle(other, false);
        EXPECT_EQ(choice.PresentFloorNs(), 0) << static_cast<int>(choice.Pace());
    }
}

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
    // After a fallback, deciding again tells and watches the presents afresh.
    SimulatedGame game(Display{kSecond / 60, false});
    game.Settle(PacingSituation{true, false, false, 59.94, true}, true);
    game.RunFor(kSecond);
    EXPECT_EQ(game.fallbacks, 1);
    EXPECT_TRUE(game.Settle(PacingSituation{true, false, false, 59.94, true}, false));
    EXPECT_EQ(game.choice.Pace(), FramePace::VerticalBlank);
    game.RunFor(kSecond);
    EXPECT_EQ(game.fallbacks, 2);
    EXPECT_EQ(game.choice.Pace(), FramePace::Timer);
}

// The calling thread's: the flips' own, not the workers' (fontconfig's start may run meanwhile).
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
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
    PlatformAutomation::SetFlavour({.pacedFlip = true});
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

// Each part of the flavour is read for itself: the pace the start-up names follows the paced flip,
// whatever the encoding.
TEST_F(Pacing, ThePaceFollowsTheFlavoursPacedFlipNotItsEncoding) {
    using PlatformAutomation::TextEncoding;
    struct Case {
        PlatformAutomation::Flavour flavour;
        const char* pace;
    };
    for (const Case& c :
         {Case{{.encoding = TextEncoding::ShiftJis}, "15 ms wait after each flip"},
          Case{{.pacedFlip = true}, "timer at 60 frames a second (no display)"},
          Case{{TextEncoding::ShiftJis, true, true}, "timer at 60 frames a second (no display)"}}) {
        SCOPED_TRACE(c.pace);
        PlatformAutomation::Reset();
        PlatformAutomation::SetHeadless(true);
        PlatformAutomation::SetUnpaced(false);
        PlatformAutomation::SetFlavour(c.flavour);
        testing::internal::CaptureStderr();
        Start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("exbplatform: pacing: ") + c.pace + "\n"), std::string::npos) << err;
    }
}

TEST_F(Pacing, UnpacedRunsDoNotWaitAtAll) {
    PlatformAutomation::SetFlavour({.pacedFlip = true});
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
