// The tutorial scene: its description file, the pages and the red box along its timer, the
// blinking notice, and the ways back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Deliverable.h"
#include "DxLib.h"
#include "GameHarness.h"
#include "InputManager.h"
#include "OpeningScene.h"
#include "SceneManager.h"
#include "TutorialScene.h"
#include "tutorial_fixture.h"

namespace {

using exbtest::GameHarness;

// exists decides whether the file is written. It is also the expected return value of
// LoadDescriptionFile. name becomes the suffix of the test name.
struct DescriptionCase {
    const char* name;
    bool exists;
    std::string content;
    std::vector<std::string> texts; // the ten texts after the read
};

// Pads head to ten entries with last; a head of ten or more entries is returned unchanged.
// Example: Repeat({"one", "two"}, "three") gives one, two, then three eight times.
std::vector<std::string> Repeat(std::vector<std::string> head, const std::string& last) {
    while (head.size() < 10)
        head.push_back(last);
    return head;
}

class TutorialDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(TutorialDescriptionTest, TenLinesFillTheTexts) {
    const DescriptionCase& c = GetParam();
    exbtest::TempDir dir;
    // Each case gets its own directory and a harness without loaded resources. The scene is built
    // with a null argument, is never initialized, and is only asked to read the file.
    GameHarness harness(attract::FixtureOptions(dir));
    if (c.exists) dir.Write("map/tutorialdescription.strtbl", c.content);

    TutorialScene scene(nullptr);
    EXPECT_EQ(scene.LoadDescriptionFile("map/tutorialdescription.strtbl"), c.exists);
    for (int n = 1; n <= 10; ++n) {
        // GetDescription is 1-based, from 1 to 10.
        EXPECT_EQ(scene.GetDescription(n), c.texts[n - 1]) << "text " << n;
    }
}

// With this 300-character line, the read cuts at 255 characters and carries the remaining 45 into
// the next text, so "next" becomes text 3.
const std::string kLong300(300, 'a');

INSTANTIATE_TEST_SUITE_P(
    Files, TutorialDescriptionTest,
    ::testing::Values(DescriptionCase{"Missing", false, "", Repeat({}, "")},
                      DescriptionCase{
                          "TwelveLines",
                          true,
                          "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\nL10\r\nL11\r\nL12\r\n",
                          {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"}},
                      DescriptionCase{"ThreeLinesRepeatTheLast", true, "one\r\ntwo\r\nthree\r\n",
                                      Repeat({"one", "two"}, "three")},
                      DescriptionCase{"LastLineWithoutLineEnd", true, "one\r\ntwo", Repeat({"one"}, "two")},
                      DescriptionCase{"EmptyLinesAreTexts", true, "\r\nsecond\r\n\r\nfourth\r\n",
                                      Repeat({"", "second", ""}, "fourth")},
                      DescriptionCase{"OverlongLineGoesOnInTheNextText", true, kLong300 + "\r\nnext\r\n",
                                      Repeat({std::string(255, 'a'), std::string(45, 'a')}, "next")},
                      DescriptionCase{"NoLineAtAll", true, "", Repeat({}, "")}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

// The notice and one page, as the trace shows them.
const char* const kNotice = "DrawString 320 20 \"デモプレイ中\"";
// Contains matches substrings, as the title tests show when they look for bare words, so these two
// lines leave the colour arguments open.
const char* const kNoticeLine2 = "DrawString 320 40 \"[Ｚ]([１])を押してね！\"";

std::string Header(int page) {
    // page is 1-based, from 1 to 5, and is shown with full-width digits.
    static const char* const digits[] = {"１", "２", "３", "４", "５"};
    return std::string("DrawString 170 110 \"～～～ 操作説明（") + digits[page - 1] +
           "／５）～～～\" 16777215 0";
}

std::string Text(int y, const std::string& text) {
    // Page texts are drawn in white at x 90. In the tests below, a page's first text is at y 140
    // and its second at y 170.
    return "DrawString 90 " + std::to_string(y) + " \"" + text + "\" 16777215 0";
}

std::string RedBox(int left, int top, int right, int bottom) {
    // The box is filled (last argument 1) in 16711680.
    return "DrawBox " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom) + " 16711680 1";
}

int CountHeaders(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& line : lines)
        count += line.find("操作説明（") != std::string::npos;
    return count;
}

int CountRedBoxes(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& line : lines)
        count += line.rfind("DrawBox ", 0) == 0 && line.find(" 16711680 1") != std::string::npos;
    return count;
}

class TutorialSceneTest : public ::testing::Test {
protected:
    // The comma expression writes the stage files before FixtureOptions reads the path. This works
    // only because dir is declared before harness, and members are built in declaration order. The
    // constructor body then gives sound slot 13 its recognisable handle.
    TutorialSceneTest() : harness(attract::FixtureOptions((attract::WriteStage(dir), dir))) {
        attract::MarkConfirmSound();
    }

    // The calls of one Draw at the scene's current timer, without their frame numbers.
    std::vector<std::string> DrawOnce(TutorialScene& scene) {
        harness.ClearTrace();
        scene.Draw();
        std::vector<std::string> calls;
        for (const std::string& line : harness.Trace())
            calls.push_back(line.substr(line.find(' ') + 1));
        return calls;
    }

    exbtest::TempDir dir;
    GameHarness harness;
};

TEST_F(TutorialSceneTest, MissingDescriptionFileGivesTheBuiltInTexts) {
    TutorialScene scene(nullptr);
    scene.Initialize();
    // Without a description file the built-in texts are used. They are compared only where kBrisel
    // is false, while texts 6 and 10 must be empty in every build.
    if constexpr (!kBrisel) {
        const char* const builtIn[10] = {
            "矢印キー [←][→] で移動します。",
            "[Ｘ]([２])でジャンプします。",
            "[Ｚ]([１])を短く押すと、ブリセル爆弾を投げます。",
            "[Ｚ]([１])を長く押すと、ケチャップ砲 ぶしゃー。",
            "[エスケープ] ([スタート])でいつでも一時停止できます。",
            "",
            "ブリセル爆弾を投げるとき、[↑] を押すと上に投げます。",
            "空中で [↓] を押すと、真下に落とします。",
            "さあ、王子とともにブリセル王国を取り戻す冒険に出よう！",
            "",
        };
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(scene.GetDescription(n), builtIn[n - 1]) << n;
    }
    EXPECT_TRUE(scene.GetDescription(6).empty());
    EXPECT_TRUE(scene.GetDescription(10).empty());

    // Either encoding draws the same page.
    for (int t = 0; t < 31; ++t)
        scene.Update();
    const std::vector<std::string> page = DrawOnce(scene);
    EXPECT_TRUE(GameHarness::Contains(page, Text(140, "矢印キー [←][→] で移動します。")));
    EXPECT_TRUE(GameHarness::Contains(page, Text(170, "[Ｘ]([２])でジャンプします。")));
}

TEST_F(TutorialSceneTest, PagesAndBoxFollowTheTimer) {
    std::string file;
    for (int n = 1; n <= 10; ++n)
        file += "text " + std::to_string(n) + "\r\n";
    dir.Write("map/tutorialdescription.strtbl", file);
    TutorialScene scene(nullptr);
    scene.Initialize();

    struct Expect {
        int t;
        std::vector<std::string> drawn;
        std::vector<std::string> absent;
        int headers;
        bool notice;
    };
    // The box grows from the centre: left = 320 − 270·t/30 and right = left's mirror minus one (t
    // = 15 gives 185 and 454, t = 0 gives 319 < 320). It closes in mirror order, so 3030 + k
    // matches 30 − k. Each page lasts 600 updates from 31 + 600·(n−1). Pages 3 and 5 leave their
    // second text undrawn. The notice shows when t mod 60 < 30: true at 3060 (0) and false at 631
    // (31).
    const std::vector<Expect> table = {
        {0, {RedBox(320, 150, 319, 149)}, {}, 0, true},
        {1, {RedBox(311, 148, 328, 150)}, {}, 0, true},
        {15, {RedBox(185, 125, 454, 174)}, {}, 0, true},
        {29, {RedBox(59, 101, 580, 197)}, {}, 0, true},
        {30, {RedBox(50, 100, 589, 199)}, {}, 0, false},
        {31, {RedBox(50, 100, 589, 199), Header(1), Text(140, "text 1"), Text(170, "text 2")}, {}, 1, false},
        {60, {Header(1)}, {}, 1, true},
        {630, {Header(1), Text(140, "text 1")}, {}, 1, false},
        {631, {Header(2), Text(140, "text 3"), Text(170, "text 4")}, {}, 1, false},
        {1231, {Header(3), Text(140, "text 5")}, {"\"text 6\""}, 1, false},
        {1831, {Header(4), Text(140, "text 7"), Text(170, "text 8")}, {}, 1, false},
        {2431, {Header(5), Text(140, "text 9")}, {"\"text 10\""}, 1, false},
        {3030, {Header(5), RedBox(50, 100, 589, 199)}, {}, 1, false},
        {3031, {RedBox(59, 101, 580, 197)}, {}, 0, false},
        {3045, {RedBox(185, 125, 454, 174)}, {}, 0, false},
        {3060, {RedBox(320, 150, 319, 149)}, {}, 0, true},
        {3061, {}, {}, 0, true},
    };

    for (const Expect& e : table) {
        // Only Update moves the timer forward and the same scene is reused, so table times must
        // stay in ascending order.
        while (scene.GetTimer() < e.t)
            scene.Update();
        const std::vector<std::string> frame = DrawOnce(scene);
        for (const std::string& line : e.drawn)
            EXPECT_TRUE(GameHarness::Contains(frame, line)) << e.t << ": " << line;
        for (const std::string& text : e.absent)
            EXPECT_FALSE(GameHarness::Contains(frame, text)) << e.t << ": " << text;
        EXPECT_EQ(CountHeaders(frame), e.headers) << e.t;
        EXPECT_EQ(CountRedBoxes(frame), e.t <= 3060 ? 1 : 0) << e.t;
        EXPECT_EQ(GameHarness::Contains(frame, kNotice), e.notice) << e.t;
        EXPECT_EQ(GameHarness::Contains(frame, kNoticeLine2), e.notice) << e.t;
    }
}

TEST_F(TutorialSceneTest, BoxIsTranslucentAndDrawnBeforeThePage) {
    TutorialScene scene(nullptr);
    scene.Initialize();
    for (int t = 0; t < 31; ++t)
        scene.Update();
    const std::vector<std::string> frame = DrawOnce(scene);
    std::size_t blend = frame.size(), box = frame.size(), header = frame.size(), opaque = frame.size();
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] == "SetDrawBlendMode 1 216") blend = i;
        if (frame[i] == RedBox(50, 100, 589, 199)) box = i;
        if (frame[i] == Header(1)) header = i;
        // This keeps the first switch back to opaque drawing after the box. The assertions below
        // need the order: alpha 216 is set, the box is drawn, opaque mode returns, and then the
        // header is drawn over it.
        if (box < frame.size() && opaque == frame.size() && i > box && frame[i] == "SetDrawBlendMode 0 0")
            opaque = i;
    }
    ASSERT_LT(box, frame.size());
    EXPECT_LT(blend, box);
    EXPECT_LT(box, opaque);
    EXPECT_LT(opaque, header);
}

TEST_F(TutorialSceneTest, AsksForTheTitleInItsUpdate3120WithoutSound) {
    SceneManager manager;
    TutorialScene* tutorial = attract::EnterScene<TutorialScene>(harness, manager, SceneType_Tutorial);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetTimer(), 0);
    harness.ClearTrace();

    // EnterScene leaves the timer at 0, so EndFrame − 1 frames end one update short of the
    // request. The next frame asks for the title, without the confirm sound and with input
    // emulation off.
    harness.RunFrames(manager, TutorialScene::EndFrame - 1);
    EXPECT_EQ(tutorial->GetTimer(), TutorialScene::EndFrame - 1);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Opening);
    EXPECT_FALSE(InputManager::Instance().IsEmulating());
    EXPECT_FALSE(harness.TraceContains(attract::ConfirmPlay()));

    // After 77 more frames the manager has switched to the title.
    harness.RunFrames(manager, 46 + 31);
    EXPECT_NE(dynamic_cast<OpeningScene*>(manager.GetCurrentScene()), nullptr);
}

TEST_F(TutorialSceneTest, HeldZDoesNotEndItAFreshRealPressDoesWithTheConfirmSound) {
    SceneManager manager;
    // The Z that chose the tutorial is still down when it starts.
    harness.Press(KEY_INPUT_Z);
    TutorialScene* tutorial = attract::EnterScene<TutorialScene>(harness, manager, SceneType_Tutorial);
    ASSERT_NE(tutorial, nullptr);
    harness.RunFrames(manager, 20);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);

    harness.Release(KEY_INPUT_Z);
    harness.RunFrame(manager);
    harness.ClearTrace();
    // After one frame with Z released, a new press ends the tutorial in that update. It plays the
    // confirm sound exactly once and leaves emulation off.
    harness.Press(KEY_INPUT_Z);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Opening);
    EXPECT_EQ(harness.TraceCount(attract::ConfirmPlay()), 1);
    EXPECT_FALSE(InputManager::Instance().IsEmulating());
}

} // namespace
