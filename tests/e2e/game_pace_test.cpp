// Paced runs, as a player starts them, counted against the wall clock. Headless there is no
// display to wait for, so Brisel takes its timer; BriselSub waits 15 ms after every flip. On SDL's
// dummy driver, a preloaded library plays a 60 Hz display whose presents ignore vertical sync.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e_support.h"

namespace {

constexpr double kNsPerMs = 1e6;
// The least time between two frames under the vertical blank's floor: 0.85 of a 60 Hz refresh.
constexpr double kFloorMs = 0.85 * 1000 / 60;
// No quarter second runs faster than the floor allows (about 70 frames a second). A late wake-up
// lets the timer catch up by a frame or two, so this holds over a stretch, not every interval.
constexpr std::size_t kQuarterSecondOfFrames = 15;

// "first frame <ms> ms after launch", in seconds; negative when the line is missing.
double FirstFrameSeconds(const e2e::GameRun& run) {
    const std::string prefix = "first frame ";
    for (const std::string& line : run.StandardErrorLines()) {
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1000.0;
    }
    return -1;
}

// Milliseconds between successive times (ns) first..last.
std::vector<double> IntervalsMs(const std::vector<std::int64_t>& times, std::size_t first, std::size_t last) {
    std::vector<double> intervals;
    for (std::size_t i = first + 1; i <= last && i < times.size(); ++i)
        intervals.push_back(static_cast<double>(times[i] - times[i - 1]) / kNsPerMs);
    return intervals;
}

double ShortestStretchMs(const std::vector<double>& intervals, std::size_t length) {
    double shortest = 1e300;
    for (std::size_t i = 0; i + length <= intervals.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i; j < i + length; ++j)
            sum += intervals[j];
        shortest = std::min(shortest, sum);
    }
    return shortest;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

TEST(GamePace, PacedRunsKeepTheirSpeedAgainstTheWallClockAndSayWhichPaceTheyTook) {
    struct Case {
        const char* executable;
        double framesPerSecond; // the most the pace allows
        double slowest;         // times the expected duration; a 60 Hz timer on top of BriselSub's
                                // waits would take twice as long
        const char* says;
    } const cases[] = {
        {"Brisel", 60, 1.5, "exbplatform: pacing: timer at 60 frames a second (no display)"},
        {"BriselSub", 1000.0 / 15, 1.8, "exbplatform: pacing: 15 ms wait after each flip"},
    };
    const long frames = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        e2e::RunOptions options;
        options.executable = c.executable;
        options.frames = frames;
        options.trace = false;
        options.paced = true;
        options.recordFrameTimes = true;
        const auto begin = std::chrono::steady_clock::now();
        const e2e::GameRun run = e2e::RunGame(options);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        const double first = FirstFrameSeconds(run);
        ASSERT_GE(first, 0) << run.standardError;

        // After the first frame, the other frames and the shut-down; loading is left out.
        const double expected = static_cast<double>(frames - 1) / c.framesPerSecond;
        const double took = wall - first;
        EXPECT_GE(took, 0.8 * expected) << "the game runs fast";
        EXPECT_LE(took, c.slowest * expected) << "the game runs slow";

        // Frame by frame: the usual frame takes the pace's period, and no stretch runs fast.
        ASSERT_EQ(run.frameEndNs.size(), static_cast<std::size_t>(frames));
        const std::vector<double> intervals = IntervalsMs(run.frameEndNs, 0, frames - 1);
        const double periodMs = 1000 / c.framesPerSecond;
        EXPECT_GE(Median(intervals), 0.95 * periodMs);
        EXPECT_LE(Median(intervals), 1.3 * periodMs);
        EXPECT_GE(ShortestStretchMs(intervals, kQuarterSecondOfFrames), kQuarterSecondOfFrames * kFloorMs);

        const std::vector<std::string> lines = run.StandardErrorLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.says), 1) << run.standardError;
    }
}

TEST(GamePace, BriselDoesNotRaceWherePresentsIgnoreVerticalSyncAtStartUpOrAfterF4) {
    const long f4Frame = 260;
    const std::string timesPath =
        (std::filesystem::temp_directory_path() / ("exb-present-times-" + std::to_string(getpid()))).string();
    e2e::RunOptions options;
    options.executable = "Brisel";
    options.frames = 520;
    options.trace = false;
    options.paced = true;
    options.headless = false;
    options.preload = EXB_INSTANT_VSYNC_DISPLAY;
    options.environment = {{"EXB_TEST_PRESENT_TIMES", timesPath}};
    options.input.Tap(f4Frame, e2e::kF4);
    const e2e::GameRun run = e2e::RunGame(options);
    std::vector<std::int64_t> presents;
    {
        std::ifstream in(timesPath);
        for (std::int64_t ns = 0; in >> ns;)
            presents.push_back(ns);
    }
    std::filesystem::remove(timesPath);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    ASSERT_EQ(presents.size(), 520u);

    // Each start of the vertical blank's pace is followed by its fallback to the timer.
    std::vector<std::string> paces;
    for (const std::string& line : run.StandardErrorLines()) {
        if (line.rfind("exbplatform: pacing: ", 0) == 0) paces.push_back(line);
    }
    const std::string vertical = "exbplatform: pacing: vertical blank of a 60 Hz display";
    const std::string timer =
        "exbplatform: pacing: timer at 60 frames a second (a 60 Hz display, vertical sync not honoured)";
    EXPECT_EQ(paces, (std::vector<std::string>{vertical, timer, vertical, timer})) << run.standardError;

    // From the first present, and from a few after F4 (the window switch reloads the pictures).
    for (const std::size_t start : {std::size_t{0}, static_cast<std::size_t>(f4Frame + 5)}) {
        SCOPED_TRACE("from present " + std::to_string(start));
        // The watch needs more than 15 presents at the floor to tell, so these are all held to the
        // floor, which the platform measures with its own clock just before the present.
        const std::vector<double> watched = IntervalsMs(presents, start, start + 15);
        EXPECT_GE(*std::min_element(watched.begin(), watched.end()), kFloorMs - 0.5);
        // Then the timer: no quarter second faster than the floor, a second of at most 64
        // presents, and 240 presents in 4 s (at 60 a second).
        const std::vector<double> intervals = IntervalsMs(presents, start, start + 240);
        EXPECT_GE(ShortestStretchMs(intervals, kQuarterSecondOfFrames), kQuarterSecondOfFrames * kFloorMs);
        const std::int64_t secondLater = presents[start] + 1'000'000'000;
        EXPECT_LE(std::count_if(presents.begin() + static_cast<std::ptrdiff_t>(start), presents.end(),
                                [&](std::int64_t ns) { return ns <= secondLater; }),
                  64);
        const double took = static_cast<double>(presents[start + 240] - presents[start]) / 1e9;
        EXPECT_GE(took, 3.8) << "240 presents";
        EXPECT_LE(took, 6.0) << "240 presents";
    }
}

} // namespace
