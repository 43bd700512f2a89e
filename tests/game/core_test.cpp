// Start-up, the frame loop and shutdown run in-process, ProcessLoop and the drop-shadow text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Deliverable.h"
#include "DrawHelpers.h"
#include "DxLib.h"
#include "GameHarness.h"
#include "GameMain.h"
#include "PlatformAutomation.h"

namespace {

using exbtest::GameHarness;

// The calls of a trace without their frame numbers.
std::vector<std::string> Calls(const std::vector<std::string>& trace) {
    std::vector<std::string> calls;
    for (const std::string& line : trace) {
        calls.push_back(line.substr(line.find(' ') + 1));
    }
    return calls;
}

// Index of the first call starting with text at or after from; -1 when there is none.
long Find(const std::vector<std::string>& calls, const std::string& text, long from = 0) {
    for (long i = std::max(0L, from); i < static_cast<long>(calls.size()); ++i) {
        if (calls[static_cast<size_t>(i)].compare(0, text.size(), text) == 0) {
            return i;
        }
    }
    return -1;
}

long Count(const std::vector<std::string>& calls, const std::string& text) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& call) { return call.compare(0, text.size(), text) == 0; });
}

class WholeProgram : public ::testing::Test {
protected:
    // Runs the program in-process for a number of frames; returns its result.
    int Run(long frames) {
        const std::string previous = std::filesystem::current_path().string();
        std::filesystem::current_path(EXB_TEST_DATA_DIR);
        PlatformAutomation::Reset();
        PlatformAutomation::SetHeadless(true);
        PlatformAutomation::SetUnpaced(true);
        PlatformAutomation::SetFrameLimit(frames);
        PlatformAutomation::SetTraceCapture(true);
        const int result = GameMain();
        lines = PlatformAutomation::TakeTrace();
        calls = Calls(lines);
        PlatformAutomation::GetWindowSize(&width, &height);
        initialized = PlatformAutomation::IsInitialized();
        flips = PlatformAutomation::GetFlipCount();
        PlatformAutomation::Reset();
        std::filesystem::current_path(previous);
        return result;
    }

    std::vector<std::string> lines;
    std::vector<std::string> calls;
    long flips = 0;
    int width = 0;
    int height = 0;
    bool initialized = true;
};

// The platform traces the window titles, the mode switch, drawing and sound; the steps it does not
// trace (fonts, screen mode, random seed, flips) are checked through their visible effects.
TEST_F(WholeProgram, StartUpStepsInOrder) {
    ASSERT_EQ(Run(3), 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "ChangeWindowMode 1");

    std::vector<long> order;
    const auto step = [&](const std::string& text) {
        const long at = Find(calls, text, order.empty() ? 0 : order.back());
        EXPECT_GE(at, 0) << text;
        EXPECT_TRUE(order.empty() || at > order.back()) << text;
        order.push_back(at);
    };
    step("SetMainWindowText \"EXBrisel - 初期化中\"");
    if constexpr (kBrisel) {
        step("SetEnableXAudioFlag 1");
    }
    step("SetMainWindowText \"EXBrisel - 初期化中...70% (バックバッファ準備中)\"");
    step("SetDrawScreen -2");
    step("SetMainWindowText \"EXBrisel - 初期化中...85% (グラフィック, サウンド準備中)\"");
    step("LoadDivGraph \"graphics/1gou.png\"");
    step("LoadSoundMem \"music/SE/notion.ogg\"");
    step("MakeScreen 640 480 0");
    step("PlaySoundMem"); // the title music
    step("SetMainWindowText \"EXBrisel\"");
    step("DrawGraph 0 0"); // the first frame
    EXPECT_EQ(Count(calls, "SetMainWindowText"), 4);
    EXPECT_EQ(Count(calls, "SetEnableXAudioFlag"), kBrisel ? 1 : 0);
    // BriselSub asked for 639 first: the final request leaves the window 640 wide in both.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(WholeProgram, FrameLoopAndShutdown) {
    ASSERT_EQ(Run(4), 0);
    EXPECT_EQ(flips, 4);
    // The title is drawn in each of the four frames, and nothing is drawn after the last flip.
    for (int frame = 0; frame < 4; ++frame) {
        const std::string title = std::to_string(frame).append(" DrawGraph 0 0 ");
        EXPECT_GE(Find(lines, title), 0) << frame;
    }
    EXPECT_EQ(Find(lines, "4 Draw"), -1);
    // Shutdown releases the sounds after the loop, and the platform is ended.
    EXPECT_GE(Find(lines, "4 InitSoundMem 0"), 0);
    EXPECT_FALSE(initialized);
}

TEST(ProcessLoop, ClearsToBlackAndEndsWithTheWindow) {
    GameHarness harness;
    DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), 1);
    ASSERT_EQ(harness.ReadPixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(ProcessLoop(), 0);
    EXPECT_EQ(harness.ReadPixel(10, 10), 0u);

    PostQuitMessage(0);
    harness.ClearTrace();
    EXPECT_EQ(ProcessLoop(), -1);
    EXPECT_FALSE(harness.TraceContains("ClearDrawScreen"));
}

TEST(DrawStringDropShadow, ShadowFirstThenTextWithANearBlackEdge) {
    GameHarness harness(exbtest::HarnessOptions{EXB_TEST_DATA_DIR, false, {}});
    harness.ClearTrace();
    DrawStringDropShadow(40, 50, "Brisel", static_cast<int>(GetColor(255, 0, 0)));
    const std::vector<std::string> calls = Calls(harness.Trace());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "DrawString 43 53 \"Brisel\" 0 0");
    EXPECT_EQ(calls[1], "DrawString 40 50 \"Brisel\" 16711680 65793");
}

TEST(DrawStringDropShadow, DrawsTextAndShadowPixels) {
    GameHarness harness(exbtest::HarnessOptions{EXB_TEST_DATA_DIR, false, {}});
    const unsigned int grey = GetColor(100, 100, 100);
    DrawBox(0, 0, 640, 480, grey, 1);
    DrawStringDropShadow(100, 100, "", static_cast<int>(GetColor(255, 255, 255)));
    for (int y = 95; y < 130; ++y) {
        for (int x = 95; x < 130; ++x) {
            ASSERT_EQ(harness.ReadPixel(x, y), 0x646464u) << "an empty text draws nothing";
        }
    }
    DrawStringDropShadow(100, 100, "MM", static_cast<int>(GetColor(255, 255, 255)));
    int white = 0;
    int black = 0;
    for (int y = 95; y < 130; ++y) {
        for (int x = 95; x < 150; ++x) {
            const unsigned int pixel = harness.ReadPixel(x, y);
            white += pixel == 0xFFFFFFu;
            black += pixel == 0u;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20);
}

} // namespace
