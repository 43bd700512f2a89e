// Bombs: flight, the tile sweep and exploding once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Bomb.h"
#include "GameResourse.h"
#include "blocks_fixture.h"

namespace {

using blocks::ProbeStage;

void Wire(ProbeStage& stage, Bomb& bomb) {
    stage.Bind(bomb);
    bomb.AddHandler(&stage, &ProbeStage::AddExplosionEffect);
}

TEST(BombTest, Defaults) {
    Bomb bomb;
    EXPECT_EQ(bomb.frame, 0);
    EXPECT_EQ(bomb.life, 1);
    EXPECT_EQ(bomb.width, 64);
    EXPECT_EQ(bomb.height, 64);
    EXPECT_EQ(bomb.vx, 10);
    EXPECT_EQ(bomb.vy, 0);
    EXPECT_TRUE(bomb.harmsEnemies);
    EXPECT_FALSE(bomb.gravity);
    EXPECT_FALSE(bomb.inUse);
    EXPECT_FALSE(bomb.IsDead());
    bomb.x = 100;
    bomb.y = 200;
    const Rectangle_t r = bomb.GetRectangle();
    EXPECT_EQ(r.x, 116);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.w, 32);
    EXPECT_EQ(r.h, 64);
}

TEST(BombTest, ThrownAtAWallExplodesWhenItsMiddleFirstOverlapsTheTile) {
    ProbeStage stage({"...2"});
    Bomb bomb;
    Wire(stage, bomb);
    bomb.x = 100;
    for (int k = 1; k <= 4; ++k) {
        bomb.Update();
        ASSERT_FALSE(bomb.IsDead()) << "update " << k; // box 116 + 10k .. +32 still short of 192
    }
    bomb.Update();
    EXPECT_TRUE(bomb.IsDead());
    EXPECT_EQ(bomb.x, 150); // tiles never stop a bomb
    ASSERT_EQ(stage.effects.size(), 1u);
    const auto* explosion = dynamic_cast<ExplosionEffect*>(stage.effects[0].get());
    ASSERT_NE(explosion, nullptr);
    // The horizontal pass explodes before x moves: the centre is that of the bomb at 140.
    EXPECT_EQ(explosion->x, 172);
    EXPECT_EQ(explosion->y, 32);
    EXPECT_EQ(explosion->maxRadius, 40);
    EXPECT_EQ(explosion->chain, 0);
    EXPECT_TRUE(explosion->harmsEnemies);
    ASSERT_EQ(stage.sounds.size(), 1u);
    EXPECT_EQ(stage.sounds[0].first, &bomb);
    EXPECT_EQ(stage.sounds[0].second, &GameResourse::Instance().sound[4]);
}

TEST(BombTest, RollsThroughCodeOneAndCodeFourteenAndOutOfTheMap) {
    ProbeStage stage({".1.e."});
    Bomb bomb;
    Wire(stage, bomb);
    for (int k = 0; k < 40; ++k)
        bomb.Update();
    EXPECT_FALSE(bomb.IsDead());
    EXPECT_EQ(bomb.x, 400); // past the right edge at 320
    EXPECT_TRUE(stage.effects.empty());
    EXPECT_TRUE(stage.sounds.empty());
}

TEST(BombTest, ThrownUpRisesSlowerEachUpdateThenFallsAtMostTwelve) {
    Bomb bomb; // no tile pair: every cell reads empty
    bomb.gravity = true;
    bomb.vx = 0;
    bomb.vy = -18;
    bomb.y = 1000;
    int expectedY = 1000;
    for (int k = 1; k <= 40; ++k) {
        bomb.Update();
        expectedY += std::min(-18 + k, 12);
        ASSERT_EQ(bomb.y, expectedY) << "update " << k;
    }
    EXPECT_EQ(bomb.vy, 12);
    EXPECT_EQ(bomb.frame, 40);
    EXPECT_FALSE(bomb.IsDead());
}

TEST(BombTest, TwoSolidTilesInOneUpdateMakeOneExplosion) {
    ProbeStage stage({"....", "2222"});
    Bomb bomb;
    Wire(stage, bomb);
    bomb.gravity = true;
    bomb.x = 40; // its middle spans columns 0 and 1
    bomb.vx = 0;
    bomb.vy = 11;
    bomb.Update();
    EXPECT_TRUE(bomb.IsDead());
    ASSERT_EQ(stage.effects.size(), 1u);
    EXPECT_EQ(stage.sounds.size(), 1u);
    // The vertical pass explodes before y moves.
    EXPECT_EQ(stage.effects[0]->x, 72);
    EXPECT_EQ(stage.effects[0]->y, 32);
    EXPECT_EQ(bomb.y, 12);

    // A target touched later in the frame changes nothing more.
    bomb.Explode();
    EXPECT_EQ(stage.effects.size(), 1u);
    EXPECT_EQ(stage.sounds.size(), 1u);
}

TEST(BombTest, TheBossBombsExplosionHarmsTheHero) {
    ProbeStage stage({"."});
    Bomb bomb;
    Wire(stage, bomb);
    bomb.harmsEnemies = false;
    bomb.x = 10;
    bomb.y = 20;
    bomb.Explode();
    ASSERT_EQ(stage.effects.size(), 1u);
    EXPECT_FALSE(stage.effects[0]->harmsEnemies);
    EXPECT_EQ(stage.effects[0]->x, 42);
    EXPECT_EQ(stage.effects[0]->y, 52);
}

TEST(BombTest, ExplodingWithoutHandlersEndsTheBombAndLeaksNothing) {
    Bomb bomb;
    EXPECT_FALSE(bomb.OnEffectAdd_ThisCall(nullptr));
    bomb.Explode(); // the unclaimed effect is freed (the sanitizer build checks for leaks)
    EXPECT_TRUE(bomb.IsDead());
}

// Records the cells a bomb asks for.
struct CellRecorder {
    std::vector<std::pair<int, int>> asked;
    Furniture Tile(int column, int row) {
        asked.emplace_back(column, row);
        return Furniture{column * 64, row * 64, 0};
    }
};

TEST(BombTest, SweepVisitsColumnsThenRowsFromFlooredToTruncatedBounds) {
    CellRecorder recorder;
    Bomb bomb;
    bomb.AddHandlerOnTileGet(&recorder, &CellRecorder::Tile);
    bomb.x = -100; // middle box x -84 .. -53: columns floor(-84/64) = -2 to trunc(-53/64) = 0
    bomb.y = -10;  // rows floor(-10/64) = -1 to trunc(53/64) = 0
    bomb.vx = 0;
    bomb.Update();
    const std::vector<std::pair<int, int>> pass = {{-2, -1}, {-2, 0}, {-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
    ASSERT_EQ(recorder.asked.size(), 2 * pass.size());
    EXPECT_TRUE(std::equal(pass.begin(), pass.end(), recorder.asked.begin()));
    EXPECT_TRUE(std::equal(pass.begin(), pass.end(), recorder.asked.begin() + pass.size()));
}

TEST(BombTest, TheTriggerTileAtTheOriginMeetsABoxHoldingTheOrigin) {
    // Code 14 has the zero rectangle at (0, 0): it meets a box with x <= 0 < x + w.
    ProbeStage stage({"e."});
    Bomb bomb;
    Wire(stage, bomb);
    bomb.x = -16; // middle box starts at 0
    bomb.vx = 0;
    bomb.Update();
    EXPECT_TRUE(bomb.IsDead());
    EXPECT_EQ(stage.effects.size(), 1u);
}

} // namespace
