// A whole play of the normal stage by both executables: the recorded input of
// data/recordings/playthrough.txt (converted into the game data as map/playthrough.dat) walks the
// hero from the title through the meadow, the cellar and the keep, through the gate into the
// boss arena. The seed is fixed: enemies, item drops and the boss depend on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::GameRun;
using e2e::InputScript;

constexpr int kSeed = 1;
constexpr long kArenaFrames = 3900; // the hero lands in the arena at about frame 3790
constexpr long kArenaShot = 3840;
constexpr const char* kStageMusic = "music/Advance of Prince-Red=Check.ogg";
constexpr const char* kBossPanel = "DrawString 384 6 \"Rud Uzazoza\"";
constexpr const char* kHeroHitPoints = "DrawFormatString 10 25 ";

// The converted recording, read back into a script (count line, then "frame,key,state," lines).
InputScript PlayThroughInput() {
    std::ifstream in(std::filesystem::path(EXB_TEST_DATA_DIR) / "map" / "playthrough.dat");
    InputScript script;
    std::string line;
    std::getline(in, line); // the count
    while (std::getline(in, line)) {
        long frame = 0;
        int key = 0;
        int state = 0;
        if (std::sscanf(line.c_str(), "%ld,%d,%d", &frame, &key, &state) != 3) continue;
        if (state != 0)
            script.Press(frame, key);
        else
            script.Release(frame, key);
    }
    return script;
}

GameRun Play(const std::string& executable, long frames, const std::vector<long>& screenshots) {
    e2e::RunOptions options;
    options.executable = executable;
    options.frames = frames;
    options.seed = kSeed;
    options.input = PlayThroughInput();
    options.screenshots = screenshots;
    return e2e::RunGame(options);
}

// The hero's hit points as the panel shows them ("5 /  6"), frame by frame.
std::vector<std::string> HitPointPanels(const GameRun& run) {
    std::vector<std::string> panels;
    for (const std::string& line : run.trace) {
        const std::string call = e2e::CallOf(line);
        if (call.rfind(kHeroHitPoints, 0) == 0) panels.push_back(call.substr(call.find('"')));
    }
    return panels;
}

class PlayThrough : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayThrough, HeroReachesTheBossArenaAndWakesTheBoss) {
    ASSERT_FALSE(PlayThroughInput().Empty()) << "map/playthrough.dat is missing from the game data";
    const GameRun run = Play(GetParam(), kArenaFrames, {kArenaShot});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    // One stage from start to end: no restart, no game over on the way.
    const std::vector<long> stage = run.FramesOf("PlaySoundMem " + run.LoadedHandle(kStageMusic) + " 3 1");
    ASSERT_EQ(stage.size(), 1u);
    EXPECT_EQ(run.Find("DrawGraph 0 0 " + run.LoadedHandle("graphics/gameover_font.png") + " 1"), -1);
    const std::vector<std::string> hitPoints = HitPointPanels(run);
    ASSERT_FALSE(hitPoints.empty());
    for (const std::string& panel : hitPoints)
        ASSERT_NE(panel.substr(0, 3), "\" 0") << "the hero died on the way";

    // The boss's panel appears only once the hero has walked through the gate, far into the play.
    const long awake = run.Find(kBossPanel);
    ASSERT_GE(awake, 0) << "the boss never woke";
    EXPECT_GT(run.FrameOf(awake), stage[0] + 3000);
    EXPECT_GE(run.Find("DrawFormatString 397 32 16777215 \"600 / 600\"", awake), 0);
    // From then on it is drawn in every frame.
    long frames = 0;
    for (long i = awake; i < static_cast<long>(run.trace.size()); ++i)
        frames += e2e::CallOf(run.trace[static_cast<size_t>(i)]).rfind(kBossPanel, 0) == 0 ? 1 : 0;
    EXPECT_EQ(frames, kArenaFrames - run.FrameOf(awake));

    // The boss in view, its full green bar at the top right.
    const std::string boss = " " + run.LoadedHandle("graphics/red_checker.png") + " 1";
    bool bossDrawn = false;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i) {
        const std::string call = e2e::CallOf(run.trace[static_cast<size_t>(i)]);
        bossDrawn |= run.FrameOf(i) == kArenaShot && call.rfind("DrawGraph ", 0) == 0 &&
                     call.size() > boss.size() &&
                     call.compare(call.size() - boss.size(), boss.size(), boss) == 0;
    }
    EXPECT_TRUE(bossDrawn);
    const auto picture = e2e::DecodePng(run.Screenshot(kArenaShot));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->At(600, 45), 0x00AA00u);
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, PlayThrough, ::testing::Values("Brisel", "BriselSub"));

} // namespace
