// A whole play of the normal stage by both executables: the recorded input of
// data/recordings/playthrough.txt (converted into the game data as map/playthrough.dat) walks the
// hero from the title through the meadow, the cellar and the keep, through the gate into the
// boss arena, where the cannon wears the boss down; the game clear then leads to the ending. The
// seed is fixed: enemies, item drops and the boss depend on it.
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
using e2e::PlayThroughInput;

constexpr int kSeed = 1;
constexpr long kFrames = 4420;    // the ending starts at about frame 4390
constexpr long kArenaShot = 3840; // the hero has landed in the arena at about frame 3790
constexpr const char* kStageMusic = "music/Advance of Prince-Red=Check.ogg";
constexpr const char* kEndingMusic = "music/ending.ogg";
constexpr const char* kScorePanel = "DrawFormatString 40 73 ";
constexpr const char* kBossPanel = "DrawString 384 6 \"Rud Uzazoza\"";
constexpr const char* kHeroHitPoints = "DrawFormatString 10 25 ";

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

// The score shown in the hero's panel in each frame that drew it, in order.
std::vector<long> Scores(const GameRun& run) {
    std::vector<long> scores;
    for (const std::string& line : run.trace) {
        const std::string call = e2e::CallOf(line);
        if (call.rfind(kScorePanel, 0) == 0) scores.push_back(std::stol(call.substr(call.find('"') + 1)));
    }
    return scores;
}

// Whether frame draws the picture loaded from path anywhere with DrawGraph.
bool DrawsPicture(const GameRun& run, long frame, const std::string& path) {
    const std::string tail = " " + run.LoadedHandle(path) + " 1";
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i) {
        const std::string call = e2e::CallOf(run.trace[static_cast<size_t>(i)]);
        if (run.FrameOf(i) == frame && call.rfind("DrawGraph ", 0) == 0 && call.size() > tail.size() &&
            call.compare(call.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

class PlayThrough : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayThrough, HeroCrossesTheStageDefeatsTheBossAndReachesTheEnding) {
    ASSERT_FALSE(PlayThroughInput().Empty()) << "map/playthrough.dat is missing from the game data";
    const GameRun run = Play(GetParam(), kFrames, {kArenaShot});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    // One stage from start to end: no restart, no game over on the way.
    const std::vector<long> stage = run.FramesOf("PlaySoundMem " + run.LoadedHandle(kStageMusic) + " 3 1");
    ASSERT_EQ(stage.size(), 1u);
    EXPECT_EQ(run.Find("DrawGraph 0 0 " + run.LoadedHandle("graphics/gameover_font.png") + " 1"), -1);
    const std::vector<std::string> hitPoints = HitPointPanels(run);
    ASSERT_FALSE(hitPoints.empty());
    for (const std::string& panel : hitPoints)
        ASSERT_NE(panel.substr(0, 3), "\" 0") << "the hero died on the way";

    // The boss's panel appears only once the hero has walked through the gate, far into the play,
    // and stays from then on.
    const long awake = run.Find(kBossPanel);
    ASSERT_GE(awake, 0) << "the boss never woke";
    EXPECT_GT(run.FrameOf(awake), stage[0] + 3000);
    EXPECT_GE(run.Find("DrawFormatString 397 32 16777215 \"600 / 600\"", awake), 0);
    const long awakeFrame = run.FrameOf(awake);
    ASSERT_LT(awakeFrame, kArenaShot);
    // The boss in view in the arena with its whole green bar.
    EXPECT_TRUE(DrawsPicture(run, kArenaShot, "graphics/red_checker.png"));
    const auto picture = e2e::DecodePng(run.Screenshot(kArenaShot));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->At(600, 45), 0x00AA00u);

    // Worn down to 0, then the game clear: the stage scores the boss's 8000 points, plays the
    // jingle and shows the caption.
    const long beaten = run.Find("DrawFormatString 397 32 16777215 \"  0 / 600\"", awake);
    ASSERT_GE(beaten, 0) << "the boss was not beaten";
    const std::vector<long> jingle =
        run.FramesOf("PlaySoundMem " + run.LoadedHandle("music/SE/notion.ogg") + " 1 1");
    ASSERT_EQ(jingle.size(), 1u);
    EXPECT_GT(jingle[0], run.FrameOf(beaten) + 60) << "the boss blinks for 60 frames first";
    EXPECT_TRUE(DrawsPicture(run, jingle[0], "graphics/gameclear_font.png"));
    EXPECT_FALSE(DrawsPicture(run, jingle[0] - 1, "graphics/gameclear_font.png"));
    const std::vector<long> scores = Scores(run);
    ASSERT_GE(scores.size(), 2u);
    EXPECT_GE(scores.back() - scores.front(), 8000);

    // Z after the jingle asks for the ending: its music starts and the stage's panels are gone.
    const std::vector<long> ending = run.FramesOf("PlaySoundMem " + run.LoadedHandle(kEndingMusic) + " 3 1");
    ASSERT_EQ(ending.size(), 1u);
    EXPECT_GT(ending[0], jingle[0]);
    EXPECT_EQ(run.Find(kBossPanel, run.Find("PlaySoundMem " + run.LoadedHandle(kEndingMusic))), -1);
}

// Both executables differ only in their texts' encoding, the stereo pan and the stage music's
// loop: with the same seed and input every picture of the play is drawn alike.
TEST(PlayThroughBoth, DrawTheSamePlay) {
    std::vector<std::string> drawn[2];
    const char* executables[2] = {"Brisel", "BriselSub"};
    for (int i = 0; i < 2; ++i) {
        const GameRun run = Play(executables[i], kFrames, {});
        ASSERT_EQ(run.exitCode, 0) << executables[i] << ": " << run.standardError;
        for (const std::string& line : run.trace) {
            const std::string call = e2e::CallOf(line);
            if (call.rfind("Draw", 0) == 0) drawn[i].push_back(line);
        }
        ASSERT_GE(run.Find("DrawFormatString 397 32 16777215 \"  0 / 600\""), 0) << executables[i];
    }
    ASSERT_EQ(drawn[0].size(), drawn[1].size());
    for (size_t i = 0; i < drawn[0].size(); ++i)
        ASSERT_EQ(drawn[0][i], drawn[1][i]) << "draw call " << i;
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, PlayThrough, ::testing::Values("Brisel", "BriselSub"),
                         e2e::ExecutableName());

} // namespace
