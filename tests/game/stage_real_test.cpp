// The shipped stage as a whole scene: the scene manager makes it for the three stage requests,
// and a hero put down before the gatehouse walks through the gate, wakes the boss and climbs
// into the arena.
#include <gtest/gtest.h>

#include "DxLib.h"
#include "GameHarness.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "SceneManager.h"

namespace {

class RealStageTest : public testing::Test {
protected:
    static exbtest::HarnessOptions Options() {
        exbtest::HarnessOptions options;
        options.loadResources = false;
        options.seed = 7;
        return options;
    }

    // One frame with exactly these keys held.
    void Frame(LevelScene& scene, std::initializer_list<int> held) {
        harness.ReleaseAll();
        for (const int key : held)
            harness.Press(key);
        InputManager::Instance().Update();
        scene.Update();
        scene.Draw();
    }

    exbtest::GameHarness harness{Options()};
};

TEST_F(RealStageTest, SceneManagerMakesTheStageForEachStageRequest) {
    ASSERT_TRUE(harness.Started());
    const std::pair<SceneType, LevelScene::Option> cases[] = {
        {SceneType_Level, LevelScene::Normal},
        {SceneType_LevelHard, LevelScene::Hard},
        {SceneType_LevelUnlimited, LevelScene::Unlimited}};
    for (const auto& [request, option] : cases) {
        SceneManager manager;
        manager.OnSceneChange(request);
        harness.RunFrames(manager, 100); // past the iris closing and opening
        auto* scene = dynamic_cast<LevelScene*>(manager.GetCurrentScene());
        ASSERT_NE(scene, nullptr) << request;
        EXPECT_EQ(scene->option, option);
        EXPECT_TRUE(scene->HasHandler());
        EXPECT_GT(scene->frameCount, 0);
        EXPECT_EQ(scene->map.GetMapChip(64, 35).type, 14);
    }
}

TEST_F(RealStageTest, HeroWalksThroughTheGateAndIntoTheBossArena) {
    ASSERT_TRUE(harness.Started());
    SceneManager manager;
    LevelScene scene(&manager, LevelScene::Normal);
    scene.Initialize();
    // Before the gatehouse, on the keep's ground.
    scene.player.x = 60 * 64;
    scene.player.y = 37 * 64;
    scene.Draw();
    int frame = 0;
    for (; frame < 120 && !scene.boss.active; ++frame)
        Frame(scene, {KEY_INPUT_RIGHT});
    EXPECT_TRUE(scene.boss.active);
    EXPECT_GE(scene.player.x + 48, 64 * 64); // the hero's box reached the gate column

    // Over the arena wall at column 68: jump while walking right.
    for (int i = 0; i < 240 && scene.player.x < 69 * 64; ++i)
        Frame(scene, i % 40 < 20 ? std::initializer_list<int>{KEY_INPUT_RIGHT, KEY_INPUT_X}
                                 : std::initializer_list<int>{KEY_INPUT_RIGHT});
    EXPECT_GE(scene.player.x, 69 * 64);
    EXPECT_EQ(scene.state, 0);
    // The boss is in the active area and on screen.
    int offsetX = 0;
    int offsetY = 0;
    scene.GetOffset(&offsetX, &offsetY);
    EXPECT_TRUE(scene.boss.GetRectangle().IntersectWith(Rectangle_t(offsetX, offsetY, 640, 480)));
}

} // namespace
