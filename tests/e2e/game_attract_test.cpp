// The attract cycle of both executables left alone on the title, the tutorial from the menu, and
// the clumsy demonstration from its title chord.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::GameRun;
using e2e::InputScript;

constexpr const char* kStageMusic = "music/Advance of Prince-Red=Check.ogg";
constexpr const char* kTutorialFirstPage = "DrawString 170 110 \"～～～ 操作説明（１／５）～～～\"";
// The tutorial shows the same captions over its stage.
constexpr const char* kDemoCaption = "DrawString 320 40 \"[Ｚ]([１])を押してね！\"";
constexpr const char* kClumsyCaption = "DrawString 320 20 \"へたくそプレイ中\"";

std::vector<long> TitleMusicStarts(const GameRun& run) {
    return run.FramesOf("PlaySoundMem " + run.LoadedHandle("music/title.ogg") + " 3 1");
}

class Attract : public ::testing::TestWithParam<const char*> {};

TEST_P(Attract, IdleTitleShowsTheTutorialThenTheTitleThenTheDemonstration) {
    e2e::RunOptions options;
    options.executable = GetParam();
    options.frames = 7100; // long enough for a tutorial's first page after the second visit
    options.screenshots = {60, 1950, 7085};
    const GameRun run = e2e::RunGame(options);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    // The title asks in its 1801st update (frame 1800); the scene changes 47 frames later. The
    // tutorial and the demonstration start the stage music as their stage is made.
    const std::string stageMusic = "PlaySoundMem " + run.LoadedHandle(kStageMusic) + " 3 1";
    const std::vector<long> stages = run.FramesOf(stageMusic);
    ASSERT_EQ(stages.size(), 2u) << "the tutorial, then the demonstration";
    EXPECT_EQ(stages[0], 1800 + 47);
    const long tutorial = run.Find(kTutorialFirstPage);
    ASSERT_GE(tutorial, 0);
    EXPECT_GT(run.FrameOf(tutorial), stages[0]);
    // Drawn without updates for 31 frames, 3120 updates, then the title 47 frames after the last.
    const std::vector<long> title = TitleMusicStarts(run);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[1], stages[0] + 31 + 3119 + 47);

    // The second idle visit brings the demonstration: the same captions, no tutorial pages.
    EXPECT_EQ(stages[1], title[1] + 31 + 1800 + 47); // this title opens over 31 frames first
    const long demo = run.Find(stageMusic, run.Find(stageMusic) + 1);
    EXPECT_GE(run.Find(kDemoCaption, demo), 0);
    EXPECT_EQ(run.Find("操作説明（", demo), -1);

    EXPECT_PICTURE(run.Screenshot(60), "title_prompt");
    EXPECT_PICTURE(run.Screenshot(1950), "tutorial_first_page");
    EXPECT_PICTURE(run.Screenshot(7085), "demonstration");
}

TEST_P(Attract, MenuTutorialEndsWithARealZ) {
    InputScript input;
    input.Tap(10, e2e::kZ).Tap(20, e2e::kDown).Tap(30, e2e::kZ).Tap(300, e2e::kZ);
    e2e::RunOptions options;
    options.executable = GetParam();
    options.frames = 420;
    options.input = input;
    const GameRun run = e2e::RunGame(options);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    const long page = run.Find(kTutorialFirstPage);
    ASSERT_GE(page, 0);
    const std::vector<long> title = TitleMusicStarts(run);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_GE(title[1], 300 + 46);
    EXPECT_LE(title[1], 300 + 48);
}

TEST_P(Attract, ChordReachesTheClumsyDemonstration) {
    InputScript input;
    input.Press(5, e2e::kLeftCtrl).Tap(6, e2e::kF).Release(9, e2e::kLeftCtrl);
    e2e::RunOptions options;
    options.executable = GetParam();
    options.frames = 200;
    options.input = input;
    const GameRun run = e2e::RunGame(options);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    const long caption = run.Find(kClumsyCaption);
    ASSERT_GE(caption, 0);
    EXPECT_LT(run.FrameOf(caption), 60);
    EXPECT_GE(run.Find("DrawString 320 40 \"よい子はマネしないでね！\""), 0);
    EXPECT_EQ(run.Find(kDemoCaption), -1);
    EXPECT_EQ(run.Find("デモプレイ中"), -1);
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, Attract, ::testing::Values("Brisel", "BriselSub"),
                         e2e::ExecutableName());

} // namespace
