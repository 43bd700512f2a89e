// The scene manager driven frame by frame: the iris transition's timeline, requests, the
// alternation of the attract scenes and the two-frame window switch.
#include <gtest/gtest.h>

#include <string>

#include "DxLib.h"
#include "GameHarness.h"
#include "GameResourse.h"
#include "OpeningScene.h"
#include "PlatformAutomation.h"
#include "SceneManager.h"

namespace {

using exbtest::GameHarness;

constexpr int kFramesToFirstUpdate = 77; // F0 to F77

OpeningScene* Title(SceneManager& manager) {
    return dynamic_cast<OpeningScene*>(manager.GetCurrentScene());
}

std::string TitleMusic() {
    return std::to_string(GameResourse::Instance().sound[0].handle);
}

class SceneManagerTest : public ::testing::Test {
protected:
    // Requests a scene between frames and runs until the new scene has had its first update.
    void ChangeTo(SceneType type) {
        manager.OnSceneChange(type);
        ASSERT_EQ(harness.RunFrames(manager, kFramesToFirstUpdate + 1), kFramesToFirstUpdate + 1);
        ASSERT_EQ(manager.GetTransitionState(), 0);
        ASSERT_EQ(manager.GetRequestedScene(), SceneType_None);
    }

    GameHarness harness;
    SceneManager manager;
};

TEST_F(SceneManagerTest, StartsOnAnInitialisedTitleWithoutTransition) {
    ASSERT_TRUE(harness.Started());
    ASSERT_NE(Title(manager), nullptr);
    EXPECT_TRUE(manager.GetCurrentScene()->HasHandler());
    EXPECT_TRUE(harness.TraceContains("MakeScreen 640 480 0"));
    EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + TitleMusic() + " 3 1"));
    EXPECT_EQ(manager.GetWindowed(), 1);

    harness.ClearTrace();
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 0);
    EXPECT_EQ(Title(manager)->GetTimer(), 0);
    EXPECT_FALSE(GameHarness::Contains(harness.TraceOfLastFrame(), "DrawCircle"));
}

TEST_F(SceneManagerTest, TransitionTimeline) {
    harness.RunFrame(manager);
    OpeningScene* oldTitle = Title(manager);
    ASSERT_EQ(oldTitle->GetTimer(), 0);
    const std::string music = TitleMusic();
    manager.OnSceneChange(SceneType_Opening);
    harness.ClearTrace();

    // F0: the closing starts, the old scene is still updated, the iris is fully open.
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 1);
    EXPECT_EQ(manager.GetTransitionCounter(), 30);
    EXPECT_EQ(oldTitle->GetTimer(), 1);
    std::vector<std::string> frame = harness.TraceOfLastFrame();
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawCircle 320 240 600 "));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawCircle 320 240 400 "));
    EXPECT_TRUE(GameHarness::Contains(frame, "SetDrawBlendMode 4 255"));

    // F1 to F45: closing; no update; the music fades over the first 25 frames.
    for (int f = 1; f <= 45; ++f) {
        harness.RunFrame(manager);
        const int c = 30 - f;
        ASSERT_EQ(manager.GetTransitionState(), 1) << f;
        ASSERT_EQ(manager.GetTransitionCounter(), c) << f;
        ASSERT_EQ(oldTitle->GetTimer(), 1) << f;
        frame = harness.TraceOfLastFrame();
        const int q = c * c / 9;
        EXPECT_EQ(GameHarness::Contains(frame, "DrawCircle 320 240 " + std::to_string(4 * q) + " "), c > 0)
            << f;
        EXPECT_TRUE(GameHarness::Contains(frame, "DrawBox 0 0 640 480 0 1")) << f;
        const int level = 25 - f;
        EXPECT_EQ(GameHarness::Contains(frame, "ChangeVolumeSoundMem " + std::to_string(level * 255 / 25) +
                                                   " " + music),
                  level >= 1)
            << f;
        EXPECT_EQ(GameHarness::Contains(frame, "StopSoundMem " + music), level == 0) << f;
    }

    // F46: the change: a new, initialised scene drawn under a black mask.
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 2);
    EXPECT_EQ(manager.GetTransitionCounter(), 0);
    ASSERT_NE(Title(manager), nullptr);
    EXPECT_EQ(Title(manager)->GetTimer(), -1);
    frame = harness.TraceOfLastFrame();
    EXPECT_TRUE(GameHarness::Contains(frame, "PlaySoundMem " + music + " 3 1"));
    EXPECT_FALSE(GameHarness::Contains(frame, "DrawCircle"));

    // F47 to F75: opening; the new scene is drawn but not updated.
    for (int f = 47; f <= 75; ++f) {
        harness.RunFrame(manager);
        ASSERT_EQ(manager.GetTransitionState(), 2) << f;
        ASSERT_EQ(manager.GetTransitionCounter(), f - 46) << f;
        ASSERT_EQ(Title(manager)->GetTimer(), -1) << f;
    }

    // F76: the iris is gone; F77: the new scene's first update.
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 0);
    EXPECT_EQ(Title(manager)->GetTimer(), -1);
    EXPECT_FALSE(GameHarness::Contains(harness.TraceOfLastFrame(), "SetDrawBlendMode 4"));
    harness.RunFrame(manager);
    EXPECT_EQ(Title(manager)->GetTimer(), 0);
}

TEST_F(SceneManagerTest, IrisMaskMultipliesThePicture) {
    harness.RunFrame(manager);
    manager.OnSceneChange(SceneType_Opening);
    harness.RunFrames(manager, 17);
    ASSERT_EQ(manager.GetTransitionCounter(), 14); // q = 21: white disc 84, grey ring to 126

    const int points[][2] = {{320, 240}, {320 + 105, 240}, {320, 240 + 140}, {5, 5}};
    unsigned int plain[4];
    ClearDrawScreen();
    manager.GetCurrentScene()->Draw();
    for (int i = 0; i < 4; ++i) {
        plain[i] = harness.ReadPixel(points[i][0], points[i][1]);
        ASSERT_NE(plain[i], 0u) << "the test needs a picture that is not black at point " << i;
    }
    ClearDrawScreen();
    manager.Draw();
    EXPECT_EQ(harness.ReadPixel(320, 240), plain[0]);
    const unsigned int ring = harness.ReadPixel(320 + 105, 240);
    for (int shift : {0, 8, 16}) {
        const int expected = static_cast<int>((plain[1] >> shift) & 0xFF) * 128 / 255;
        EXPECT_NEAR(static_cast<int>((ring >> shift) & 0xFF), expected, 2) << shift;
    }
    EXPECT_EQ(harness.ReadPixel(320, 240 + 140), 0u);
    EXPECT_EQ(harness.ReadPixel(5, 5), 0u);
}

TEST_F(SceneManagerTest, LaterRequestWinsUpToTheLastUpdate) {
    harness.RunFrame(manager);
    manager.OnSceneChange(SceneType_Attract);
    manager.OnSceneChange(SceneType_Tutorial);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Tutorial);

    // The old scene's update in F0 replaces the pending request (a hidden jump to the ending).
    manager.OnSceneChange(SceneType_Attract);
    harness.Press(KEY_INPUT_LCONTROL);
    harness.Press(KEY_INPUT_S);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 1);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Ending);
    harness.ReleaseAll();
    harness.RunFrames(manager, kFramesToFirstUpdate);
    // The attract request was never carried out.
    EXPECT_EQ(manager.GetLastAttractScene(), 6);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
}

TEST_F(SceneManagerTest, AttractRequestsAlternateStartingWithTheTutorial) {
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetLastAttractScene(), 6);
    ChangeTo(SceneType_Attract);
    EXPECT_EQ(manager.GetLastAttractScene(), 8);
    ChangeTo(SceneType_Tutorial);
    EXPECT_EQ(manager.GetLastAttractScene(), 8);
    ChangeTo(SceneType_Attract);
    EXPECT_EQ(manager.GetLastAttractScene(), 6);
    ChangeTo(SceneType_Attract);
    EXPECT_EQ(manager.GetLastAttractScene(), 8);
}

TEST_F(SceneManagerTest, EveryKnownRequestMakesAWorkingScene) {
    harness.RunFrame(manager);
    for (int type = 1; type <= 8; ++type) {
        ChangeTo(static_cast<SceneType>(type));
        ASSERT_NE(manager.GetCurrentScene(), nullptr) << type;
        EXPECT_TRUE(manager.GetCurrentScene()->HasHandler()) << type;
        ChangeTo(SceneType_Opening);
    }
}

TEST_F(SceneManagerTest, UnknownRequestsAreDropped) {
    harness.RunFrame(manager);
    for (int type : {0, -1, 9, 100}) {
        manager.OnSceneChange(static_cast<SceneType>(type));
        EXPECT_EQ(manager.GetRequestedScene(), SceneType_None) << type;
        harness.RunFrame(manager);
        EXPECT_EQ(manager.GetTransitionState(), 0) << type;
    }
    // Nor do they cancel a pending request.
    manager.OnSceneChange(SceneType_Tutorial);
    manager.OnSceneChange(static_cast<SceneType>(42));
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Tutorial);
}

TEST_F(SceneManagerTest, InputStandsStillDuringTheTransition) {
    harness.RunFrame(manager);

    // Z held from F0 to F77: the new title's first update does not see a fresh press.
    harness.Press(KEY_INPUT_Z);
    harness.RunFrame(manager); // the old title opens its menu
    manager.OnSceneChange(SceneType_Opening);
    harness.RunFrames(manager, kFramesToFirstUpdate + 1);
    ASSERT_EQ(Title(manager)->GetTimer(), 0);
    EXPECT_EQ(Title(manager)->GetMode(), 0);

    // Z up in F0 and held in F77: a fresh press in the new title's first update.
    harness.Release(KEY_INPUT_Z);
    harness.RunFrame(manager);
    manager.OnSceneChange(SceneType_Opening);
    harness.RunFrames(manager, 10);
    harness.Press(KEY_INPUT_Z);
    harness.RunFrames(manager, kFramesToFirstUpdate + 1 - 10);
    ASSERT_EQ(manager.GetTransitionState(), 0);
    EXPECT_EQ(Title(manager)->GetMode(), 1);
}

TEST_F(SceneManagerTest, WindowSwitchTakesTwoFrames) {
    harness.RunFrame(manager);
    harness.Press(KEY_INPUT_F4);
    harness.RunFrame(manager); // the poll registers the press
    EXPECT_EQ(manager.GetWindowSwitchState(), 0);

    const int oldWallpaper = GameResourse::Instance().graph[44];
    ASSERT_EQ(DrawGraph(0, 0, oldWallpaper, 1), 0);
    harness.ClearTrace();
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetWindowSwitchState(), 2);
    EXPECT_EQ(manager.GetWindowed(), 0);
    EXPECT_TRUE(PlatformAutomation::IsFullScreen());
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "EXBrisel - 画面切り替え中...しばらくお待ちください");
    std::vector<std::string> frame = harness.TraceOfLastFrame();
    EXPECT_TRUE(GameHarness::Contains(frame, "ChangeWindowMode 0"));
    EXPECT_TRUE(
        GameHarness::Contains(frame, "DrawString 103 233 \"画面切り替え中...しばらくお待ちください。\""));
    EXPECT_TRUE(
        GameHarness::Contains(frame, "DrawString 100 230 \"画面切り替え中...しばらくお待ちください。\""));
    EXPECT_FALSE(GameHarness::Contains(frame, "LoadGraph"));
    // Every image was released: the old handle draws nothing any more.
    EXPECT_EQ(DrawGraph(0, 0, oldWallpaper, 1), -1);

    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetWindowSwitchState(), 0);
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "EXBrisel");
    frame = harness.TraceOfLastFrame();
    EXPECT_TRUE(GameHarness::Contains(frame, "LoadGraph \"graphics/kabegami.png\""));
    EXPECT_TRUE(GameHarness::Contains(frame, "MakeScreen 640 480 0"));
    EXPECT_FALSE(GameHarness::Contains(frame, "画面切り替え中"));
    EXPECT_GT(GameResourse::Instance().graph[44], 0);

    // Holding F4 switches nothing more; a new press switches back.
    harness.RunFrames(manager, 5);
    EXPECT_EQ(harness.TraceCount("ChangeWindowMode"), 1);
    harness.Release(KEY_INPUT_F4);
    harness.RunFrame(manager);
    harness.Press(KEY_INPUT_F4);
    harness.RunFrames(manager, 3);
    EXPECT_EQ(manager.GetWindowed(), 1);
    EXPECT_FALSE(PlatformAutomation::IsFullScreen());
    EXPECT_EQ(harness.TraceCount("ChangeWindowMode"), 2);
}

TEST_F(SceneManagerTest, F4PressedAtTheStartOfATransitionSwitchesOnce) {
    harness.RunFrame(manager);
    manager.OnSceneChange(SceneType_Opening);
    harness.Press(KEY_INPUT_F4); // registered by the poll of F0, then no poll until F77
    harness.ClearTrace();
    harness.RunFrames(manager, kFramesToFirstUpdate + 3);
    EXPECT_EQ(harness.TraceCount("ChangeWindowMode"), 1);
    EXPECT_EQ(manager.GetWindowed(), 0);
    EXPECT_EQ(manager.GetWindowSwitchState(), 0);
    EXPECT_EQ(PlatformAutomation::GetWindowTitle(), "EXBrisel");
    // The images came back once, and the transition counted on meanwhile.
    EXPECT_EQ(harness.TraceCount("LoadGraph \"graphics/kabegami.png\""), 1);
    EXPECT_EQ(manager.GetTransitionState(), 0);
}

TEST_F(SceneManagerTest, F4PressedAndReleasedInsideATransitionIsLost) {
    harness.RunFrame(manager);
    manager.OnSceneChange(SceneType_Opening);
    harness.RunFrames(manager, 5);
    harness.Press(KEY_INPUT_F4);
    harness.RunFrames(manager, 10);
    harness.Release(KEY_INPUT_F4);
    harness.ClearTrace();
    harness.RunFrames(manager, kFramesToFirstUpdate);
    EXPECT_EQ(harness.TraceCount("ChangeWindowMode"), 0);
    EXPECT_EQ(manager.GetWindowed(), 1);
}

} // namespace
