// The tutorial's recording on the real stage, with fixed seeds: each page's promise happens while
// that page is on screen, the hero comes through, and the scene hands back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "Bomb.h"
#include "GameHarness.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "SceneManager.h"
#include "TutorialScene.h"
#include "tutorial_fixture.h"

namespace {

// What one page of the tutorial saw the hero do.
struct PageLog {
    int minX = INT_MAX;
    int maxX = INT_MIN;
    bool standingJump = false;
    bool runningJump = false;
    int bombsThrown = 0;
    int scoreGained = 0;
    bool cannon = false;
    bool pausedSeen = false;
    bool pauseOverlay = false;
    bool pausedAtEnd = false;
    int upwardThrows = 0;
    int airDrops = 0;
    bool onStoneFloor = false;
    bool onShelf = false;
};

// The page on screen for a replay frame, 1 to 5, or 0 outside the pages.
int PageOf(int replayFrame) {
    if (replayFrame < 30 || replayFrame > 3029) return 0;
    return (replayFrame - 30) / 600 + 1;
}

class TutorialReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(TutorialReplayTest, EachPageIsActedOut) {
    exbtest::HarnessOptions options;
    options.seed = GetParam();
    exbtest::GameHarness harness(options);
    SceneManager manager;
    TutorialScene* tutorial = attract::EnterScene<TutorialScene>(harness, manager, SceneType_Tutorial);
    ASSERT_NE(tutorial, nullptr);
    LevelScene& level = tutorial->GetLevel();
    Player& hero = level.player;
    ASSERT_EQ(hero.x, 192);
    ASSERT_EQ(hero.y, 640);

    PageLog pages[6];
    bool wasPaused = false;
    for (int update = 1; update <= TutorialScene::EndFrame; ++update) {
        const int bombsBefore = hero.bombCount;
        const int scoreBefore = hero.score;
        const bool airborneBefore = !hero.onGround;
        harness.RunFrame(manager);
        ASSERT_EQ(manager.GetRequestedScene(),
                  update < TutorialScene::EndFrame ? SceneType_None : SceneType_Opening)
            << "update " << update;

        PageLog& page = pages[PageOf(update - 1)];
        page.minX = std::min(page.minX, hero.x);
        page.maxX = std::max(page.maxX, hero.x);
        if (hero.y < 600) (hero.vx == 0 ? page.standingJump : page.runningJump) = true;
        if (hero.onGround && hero.y == 512) page.onStoneFloor = true;
        if (hero.onGround && hero.y == 384) page.onShelf = true;
        if (hero.IsKetchap()) page.cannon = true;
        page.scoreGained += hero.score - scoreBefore;
        if (hero.bombCount < bombsBefore) {
            page.bombsThrown += bombsBefore - hero.bombCount;
            // The bomb just thrown left from the hero's position.
            for (const Bomb& bomb : level.bombs) {
                if (!bomb.inUse || bomb.vx != 0 || !bomb.gravity ||
                    std::abs(bomb.x - hero.x) > Player::MaxWalkSpeed)
                    continue;
                if (bomb.vy < 0) page.upwardThrows += 1;
                if (bomb.vy > 0 && airborneBefore) page.airDrops += 1;
            }
        }
        if (level.paused && !wasPaused) {
            page.pausedSeen = true;
            page.pauseOverlay =
                exbtest::GameHarness::Contains(harness.TraceOfLastFrame(), "～～ ＰＡＵＳＥ ～～");
        }
        wasPaused = level.paused;
        page.pausedAtEnd = level.paused;
        ASSERT_FALSE(hero.IsDead()) << "update " << update;
    }

    // Page 1: walking both ways, a standing and a running jump; no bomb yet.
    EXPECT_LT(pages[1].minX, 300);
    EXPECT_GT(pages[1].maxX, 350);
    EXPECT_TRUE(pages[1].standingJump);
    EXPECT_TRUE(pages[1].runningJump);
    EXPECT_EQ(pages[1].bombsThrown, 0);
    // Page 2: a bomb that kills, then the cannon.
    EXPECT_EQ(pages[2].bombsThrown, 1);
    EXPECT_GE(pages[2].scoreGained, 100);
    EXPECT_TRUE(pages[2].cannon);
    // Page 3: the pause menu shown, and the game going on again.
    EXPECT_TRUE(pages[3].pausedSeen);
    EXPECT_TRUE(pages[3].pauseOverlay);
    EXPECT_FALSE(pages[3].pausedAtEnd);
    EXPECT_FALSE(pages[2].pausedSeen || pages[4].pausedSeen || pages[5].pausedSeen);
    // Page 4: an upward throw and drops from the air.
    EXPECT_EQ(pages[4].upwardThrows, 1);
    EXPECT_GE(pages[4].airDrops, 1);
    // Page 5: up on the stone floor and the shelf, and a kill further on.
    EXPECT_TRUE(pages[5].onStoneFloor);
    EXPECT_TRUE(pages[5].onShelf);
    EXPECT_GE(pages[5].scoreGained, 100);

    EXPECT_EQ(level.state, 0);
    EXPECT_FALSE(InputManager::Instance().IsEmulating());
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialReplayTest, ::testing::Values(1, 20240611),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
