// The demonstration in both variants: how the scene manager makes it, its captions, its exits,
// and its recording on the real stage with fixed seeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoScene.h"
#include "DxLib.h"
#include "GameHarness.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "OpeningScene.h"
#include "SceneManager.h"
#include "TutorialScene.h"
#include "tutorial_fixture.h"

namespace {

using exbtest::GameHarness;

// Every test gets its own temp directory holding the stage written by attract::WriteStage, and a
// harness started over it; the confirm sound is marked only once the harness exists.
class DemoSceneTest : public ::testing::Test {
protected:
    // The comma operator runs attract::WriteStage(dir) before FixtureOptions(dir), so the stage is
    // on disk when the harness starts. This relies on dir being declared above harness, since
    // members are constructed in declaration order.
    DemoSceneTest() : harness(attract::FixtureOptions((attract::WriteStage(dir), dir))) {
        attract::MarkConfirmSound();
    }

    // Must stay above harness: the harness's initializer already reads it.
    exbtest::TempDir dir;
    GameHarness harness;
};

// SceneType_Attract alternates between the tutorial and the demo, so the same request gives a
// different scene on each entry. SceneType_ClumsyDemo and SceneType_Tutorial pick their scene
// directly, and the clumsy demo puts its player at (512, 640).
TEST_F(DemoSceneTest, ManagerMakesTheAttractScenesInTurnAndTheVariantsOnRequest) {
    SceneManager manager;
    EXPECT_NE(attract::EnterScene<TutorialScene>(harness, manager, SceneType_Attract), nullptr);
    DemoScene* demo = attract::EnterScene<DemoScene>(harness, manager, SceneType_Attract);
    ASSERT_NE(demo, nullptr);
    EXPECT_FALSE(demo->IsClumsy());
    EXPECT_EQ(demo->GetLevel().option, LevelScene::Normal);
    EXPECT_NE(attract::EnterScene<TutorialScene>(harness, manager, SceneType_Attract), nullptr);

    DemoScene* clumsy = attract::EnterScene<DemoScene>(harness, manager, SceneType_ClumsyDemo);
    ASSERT_NE(clumsy, nullptr);
    EXPECT_TRUE(clumsy->IsClumsy());
    EXPECT_EQ(clumsy->GetLevel().option, LevelScene::ClumsyDemo);
    EXPECT_EQ(clumsy->GetLevel().player.x, 512);
    EXPECT_EQ(clumsy->GetLevel().player.y, 640);

    TutorialScene* tutorial = attract::EnterScene<TutorialScene>(harness, manager, SceneType_Tutorial);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetLevel().option, LevelScene::Normal);
    // Nobody registered a handler with the owned stages: their requests are lost.
    EXPECT_FALSE(tutorial->GetLevel().HasHandler());
    // The tutorial scene carries a handler of its own even though its owned level has none.
    EXPECT_TRUE(tutorial->HasHandler());
}

// Each variant is a bare DemoScene with no manager. Updates run until the frame count reaches the
// checked value, then a single Draw is traced. A caption shows while (frame / 30) is even: frames
// 0 and 29 show it, 30 and 59 hide it, 60 shows it, 119 hides it and 120 shows it again.
TEST_F(DemoSceneTest, CaptionsOfEachVariantBlinkEveryThirtyFrames) {
    struct Variant {
        bool clumsy;
        const char* first;
        const char* second;
    };
    const Variant variants[] = {
        {false, "DrawString 320 20 \"デモプレイ中\" 16777215",
         "DrawString 320 40 \"[Ｚ]([１])を押してね！\" 16777215"},
        {true, "DrawString 320 20 \"へたくそプレイ中\" 16777215",
         "DrawString 320 40 \"よい子はマネしないでね！\" 16777215"},
    };
    for (const Variant& v : variants) {
        DemoScene demo(nullptr, v.clumsy);
        demo.Initialize();
        // The frames ascend, so the while loop only moves forward from the previous check and
        // never needs a reset.
        for (int frame : {0, 29, 30, 59, 60, 119, 120}) {
            while (demo.GetFrameCount() < frame)
                demo.Update();
            harness.ClearTrace();
            demo.Draw();
            const bool shown = (frame / 30) % 2 == 0;
            EXPECT_EQ(harness.TraceContains(v.first), shown) << v.clumsy << " " << frame;
            EXPECT_EQ(harness.TraceContains(v.second), shown) << v.clumsy << " " << frame;
            // The shadow first, three pixels off.
            EXPECT_EQ(harness.TraceContains("DrawString 323 23 "), shown);
        }
        // The other variant's captions never show.
        EXPECT_FALSE(harness.TraceContains(v.clumsy ? "デモプレイ中" : "へたくそプレイ中"));
    }
}

// After EndFrame - 1 runs nothing has been requested. The run that brings the count to EndFrame
// asks for the opening with no confirm sound traced, unlike a key exit. The further 46 + 31 frames
// let the manager finish the switch.
TEST_F(DemoSceneTest, AsksForTheTitleInItsUpdate1170WithoutSound) {
    SceneManager manager;
    // Entering the tutorial first is what makes the next attract request give the demo.
    EXPECT_NE(attract::EnterScene<TutorialScene>(harness, manager, SceneType_Attract), nullptr);
    DemoScene* demo = attract::EnterScene<DemoScene>(harness, manager, SceneType_Attract);
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->GetFrameCount(), 0);
    harness.ClearTrace();

    harness.RunFrames(manager, DemoScene::EndFrame - 1);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.RunFrame(manager);
    EXPECT_EQ(demo->GetFrameCount(), DemoScene::EndFrame);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Opening);
    EXPECT_FALSE(harness.TraceContains(attract::ConfirmPlay()));
    harness.RunFrames(manager, 46 + 31);
    EXPECT_NE(dynamic_cast<OpeningScene*>(manager.GetCurrentScene()), nullptr);
}

// For both inputs, a key or pad button held while the scene is entered does not count as fresh, so
// ten frames pass with no request. After a frame with everything released, a new press asks for
// the opening, traces the confirm sound once and leaves the input manager no longer emulating.
TEST_F(DemoSceneTest, FreshRealZOrFirstPadButtonEndsIt) {
    struct Way {
        const char* name;
        bool pad;
    };
    for (const Way way : {Way{"Z", false}, Way{"pad button 1", true}}) {
        SceneManager manager;
        // Held from before the scene started: counts on, and ends nothing.
        if (way.pad)
            harness.SetPad(0x10);
        else
            harness.Press(KEY_INPUT_Z);
        DemoScene* demo = attract::EnterScene<DemoScene>(harness, manager, SceneType_ClumsyDemo);
        ASSERT_NE(demo, nullptr) << way.name;
        harness.RunFrames(manager, 10);
        EXPECT_EQ(manager.GetRequestedScene(), SceneType_None) << way.name;

        // The release frame lets the input manager see the input go up, so the next press counts
        // as a new one.
        harness.ReleaseAll();
        harness.RunFrame(manager);
        harness.ClearTrace();
        if (way.pad)
            harness.SetPad(0x10);
        else
            harness.Press(KEY_INPUT_Z);
        harness.RunFrame(manager);
        EXPECT_EQ(manager.GetRequestedScene(), SceneType_Opening) << way.name;
        EXPECT_EQ(harness.TraceCount(attract::ConfirmPlay()), 1) << way.name;
        EXPECT_FALSE(InputManager::Instance().IsEmulating()) << way.name;
        harness.ReleaseAll();
    }
}

// The recording on the real stage: a run through the meadow with five kills and no hit taken.
// Items drop at random, so only what they cannot change is checked.
class DemoReplayTest : public ::testing::TestWithParam<int> {};

// The normal demo runs frame by frame under each seed. In every update hp must not fall, the level
// must stay unpaused, and no scene may be requested until EndFrame, which requests the opening.
// The three flags record that the hero at some point stood at y 576 between x 1850 and 2050, stood
// at y 512 beyond x 3000, and was in the IsKetchap state.
TEST_P(DemoReplayTest, RunsThroughTheMeadowAndHandsBackToTheTitle) {
    exbtest::HarnessOptions options;
    options.seed = GetParam();
    GameHarness harness(options);
    SceneManager manager;
    ASSERT_NE(attract::EnterScene<TutorialScene>(harness, manager, SceneType_Attract), nullptr);
    DemoScene* demo = attract::EnterScene<DemoScene>(harness, manager, SceneType_Attract);
    ASSERT_NE(demo, nullptr);
    const LevelScene& level = demo->GetLevel();
    const Player& hero = level.player;
    ASSERT_EQ(hero.x, 192);

    bool onCrate = false;
    bool onHill = false;
    bool cannon = false;
    // Counting from 1 makes update == EndFrame the run whose frame count reaches EndFrame, the one
    // expected to request the opening.
    for (int update = 1; update <= DemoScene::EndFrame; ++update) {
        const int hpBefore = hero.hp;
        harness.RunFrame(manager);
        ASSERT_GE(hero.hp, hpBefore) << "hit in update " << update;
        ASSERT_EQ(manager.GetRequestedScene(),
                  update < DemoScene::EndFrame ? SceneType_None : SceneType_Opening)
            << "update " << update;
        ASSERT_FALSE(level.paused) << "update " << update;
        onCrate = onCrate || (hero.onGround && hero.y == 576 && hero.x > 1850 && hero.x < 2050);
        onHill = onHill || (hero.onGround && hero.y == 512 && hero.x > 3000);
        cannon = cannon || hero.IsKetchap();
    }
    // Five kills with five bombs; a picked-up refill may only add to the stock.
    EXPECT_EQ(hero.score, 500);
    EXPECT_GE(hero.bombCount, 5);
    EXPECT_TRUE(onCrate);
    EXPECT_TRUE(onHill);
    EXPECT_TRUE(cannon);
    EXPECT_EQ(level.state, 0);
}

// The clumsy variant starts at (512, 640) and replays the same recording; its first frame holds no
// key, so x stays at 512. One run plus EndFrame - 2 more leave nothing requested, and the
// EndFrame-th run asks for the opening.
TEST_P(DemoReplayTest, ClumsyVariantReplaysItFromItsOwnStart) {
    exbtest::HarnessOptions options;
    options.seed = GetParam();
    GameHarness harness(options);
    SceneManager manager;
    DemoScene* demo = attract::EnterScene<DemoScene>(harness, manager, SceneType_ClumsyDemo);
    ASSERT_NE(demo, nullptr);
    const Player& hero = demo->GetLevel().player;
    ASSERT_EQ(hero.x, 512);
    ASSERT_EQ(hero.y, 640);

    harness.RunFrame(manager);
    EXPECT_EQ(hero.x, 512) << "no key in the recording's first frame";
    EXPECT_TRUE(harness.TraceContains("\"へたくそプレイ中\""));
    harness.RunFrames(manager, DemoScene::EndFrame - 2);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Opening);
    // The same moves from 320 pixels further on end elsewhere than the normal run.
    EXPECT_NE(hero.x, 3136);
}

// Each DemoReplayTest test runs once per seed value; the name generator turns the parameter into
// names such as Seed1.
INSTANTIATE_TEST_SUITE_P(Seeds, DemoReplayTest, ::testing::Values(1, 20240611),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
