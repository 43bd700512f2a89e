// Paced runs, as a player starts them, counted against the wall clock. Headless there is no
// display to wait for, so Brisel takes its timer; BriselSub waits 15 ms after every flip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

// "first frame <ms> ms after launch", in seconds; negative when the line is missing.
double FirstFrameSeconds(const e2e::GameRun& run) {
    const std::string prefix = "first frame ";
    for (const std::string& line : run.StandardErrorLines()) {
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1000.0;
    }
    return -1;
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

        const std::vector<std::string> lines = run.StandardErrorLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.says), 1) << run.standardError;
    }
}

} // namespace
