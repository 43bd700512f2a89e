// Both executables run headless as a user would start them, observed through their trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::GameRun;

GameRun RunGame(const std::string& exe, long frames, const e2e::InputScript& input = {}) {
    e2e::RunOptions options;
    options.executable = exe;
    options.frames = frames;
    options.input = input;
    options.seed.reset();
    return e2e::RunGame(options);
}

class Executables : public ::testing::TestWithParam<const char*> {};

TEST_P(Executables, RunsTwoThousandFramesOnTheTitleAndExitsCleanly) {
    const GameRun run = RunGame(GetParam(), 2000);
    EXPECT_EQ(run.exitCode, 0);

    std::vector<std::string> titles;
    for (const std::string& line : run.trace) {
        const std::string call = e2e::CallOf(line);
        if (call.rfind("SetMainWindowText ", 0) == 0) {
            titles.push_back(call.substr(18));
        }
    }
    const std::vector<std::string> expected = {
        "\"EXBrisel - 初期化中\"",
        "\"EXBrisel - 初期化中...70% (バックバッファ準備中)\"",
        "\"EXBrisel - 初期化中...85% (グラフィック, サウンド準備中)\"",
        "\"EXBrisel\"",
    };
    EXPECT_EQ(titles, expected);

    // The title is drawn: wallpaper, lettering and the blinking prompt.
    EXPECT_GE(run.Find("DrawString 250 290 \"[Ｚ]([１])を押してね\""), 0);
    EXPECT_GE(run.Find("DrawGraph 0 0 "), 0);
    EXPECT_GE(run.Find("PlaySoundMem"), 0);
    // Left alone, the title asks for the attract mode after 1800 updates: the iris closes.
    const long iris = run.Find("DrawCircle 320 240 600");
    ASSERT_GE(iris, 0);
    EXPECT_EQ(run.FrameOf(iris), 1801);
    // Shutdown after the 2000th frame releases the sounds.
    const long shutdown = run.Find("InitSoundMem 0");
    ASSERT_GE(shutdown, 0);
    EXPECT_EQ(run.FrameOf(shutdown), 2000);
}

TEST_P(Executables, ZDownZReachesTheTutorialRequest) {
    // Z, Down, Z, each held for two frames.
    const GameRun run =
        RunGame(GetParam(), 200, e2e::InputScript().Tap(10, e2e::kZ).Tap(20, e2e::kDown).Tap(30, e2e::kZ));
    EXPECT_EQ(run.exitCode, 0);
    const long selected = run.Find("DrawString 250 300 \"操作説明\" 16711680");
    ASSERT_GE(selected, 0) << "the menu shows the second entry chosen";
    const long iris = run.Find("DrawCircle 320 240 600", selected);
    ASSERT_GE(iris, 0) << "the choice starts a scene change";
    EXPECT_EQ(run.Find("DrawString 250 260 \"ゲームを始める\" 16711680", selected), -1);
    EXPECT_EQ(run.Find("DrawCircle"), iris);
}

INSTANTIATE_TEST_SUITE_P(Core, Executables, ::testing::Values("Brisel", "BriselSub"), e2e::ExecutableName());

} // namespace
