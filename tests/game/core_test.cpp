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
        calls = Calls(PlatformAutomation::TakeTrace());
        flips = PlatformAutomation::GetFlipCount();
        PlatformAutomation::Reset();
        std::filesystem::current_path(previous);
        return result;
    }

    std::vector<std::string> calls;
    long flips = 0;
};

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
        step("SetGraphMode 640 480 32 60");
    } else {
        step("SetGraphMode 639 480 32 60");
    }
    step("DxLib_Init");
    step("SetMainWindowText \"EXBrisel - 初期化中...70% (バックバッファ準備中)\"");
    step("SetDrawScreen -2");
    step("SetBackgroundColor 0 0 0");
    if constexpr (kBrisel) {
        step("ChangeFont \"HGP創英角ﾎﾟｯﾌﾟ体\" -1");
    } else {
        step("EXT_FileRead_SetCharSet 1");
        step("EXT_MapFontFileToName \"/Library/Fonts/Arial Unicode.ttf\" \"Arial\" 3 0 1 1");
        step("ChangeFont \"Arial\" -1");
    }
    step("ChangeFontType 1");
    step("SetFontSize 18");
    step("SetFontThickness 4");
    step("SetMainWindowText \"EXBrisel - 初期化中...85% (グラフィック, サウンド準備中)\"");
    step("LoadDivGraph \"graphics/1gou.png\"");
    step("LoadSoundMem \"music/SE/notion.ogg\"");
    step("MakeScreen 640 480 0");
    step("PlaySoundMem"); // the title music
    step("SRand");
    step("SetMainWindowText \"EXBrisel\"");
    if constexpr (!kBrisel) {
        step("SetGraphMode 640 480 32 60");
    }
    step("ClearDrawScreen");
    EXPECT_EQ(Count(calls, "SetMainWindowText"), 4);
    EXPECT_EQ(Count(calls, "SetEnableXAudioFlag"), kBrisel ? 1 : 0);
    EXPECT_EQ(Count(calls, "SetGraphMode"), kBrisel ? 1 : 2);
}

TEST_F(WholeProgram, FrameLoopAndShutdown) {
    ASSERT_EQ(Run(4), 0);
    EXPECT_EQ(flips, 4);
    EXPECT_EQ(Count(calls, "ScreenFlip"), 4);
    EXPECT_EQ(Count(calls, "ClearDrawScreen"), 4);
    EXPECT_EQ(Count(calls, "WaitTimer 15"), kBrisel ? 0 : 4);

    // Each frame: clear, the title's drawing, flip.
    const long firstClear = Find(calls, "ClearDrawScreen");
    const long firstDraw = Find(calls, "DrawGraph 0 0", firstClear);
    const long firstFlip = Find(calls, "ScreenFlip");
    EXPECT_LT(firstClear, firstDraw);
    EXPECT_LT(firstDraw, firstFlip);

    // After the last frame: images, then sounds, then the platform.
    long lastFlip = -1;
    for (long at = Find(calls, "ScreenFlip"); at >= 0; at = Find(calls, "ScreenFlip", at + 1)) {
        lastFlip = at;
    }
    const long images = Find(calls, "InitGraph", lastFlip);
    const long sounds = Find(calls, "InitSoundMem", lastFlip);
    const long end = Find(calls, "DxLib_End", lastFlip);
    EXPECT_GT(images, lastFlip);
    EXPECT_GT(sounds, images);
    EXPECT_GT(end, sounds);
    EXPECT_EQ(Find(calls, "ClearDrawScreen", lastFlip), -1);
    EXPECT_FALSE(PlatformAutomation::IsInitialized());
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
