// The three kinds: how each reacts to the hero, the GyuttoE's fuse and blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxLib.h"
#include "Enemies.h"
#include "Player.h"
#include "enemy_fixture.h"

namespace {

using enemies::EnemyStage;

// One play frame of an enemy as the stage runs it: update, then the reaction to the hero.
void Frame(EnemyBase& enemy, Player& hero) {
    // Update runs before the reaction, so a speed chosen by OnPlayerAttack first moves the enemy
    // in the next frame's Update; a disappearing enemy no longer reacts at all.
    enemy.Update();
    if (!enemy.IsDisappearing()) enemy.OnPlayerAttack(hero);
}

TEST(EnemyKindsTest, ZuvivadHeadsForTheHerosXWhateverTheDistance) {
    // Each pair is hero offset and expected vx. Only the sign of the offset matters, and an offset
    // of 0 counts as the hero being to the right.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {5000, 1}, {-1, -1}, {-5000, -1}};
    for (const auto& [heroOffset, vx] : cases) {
        Zuvivad enemy;
        Player hero;
        hero.x = enemy.x + heroOffset;
        hero.y = enemy.y - 3000; // only x counts
        enemy.OnPlayerAttack(hero);
        EXPECT_EQ(enemy.vx, vx) << "hero at +" << heroOffset;
    }
}

TEST(EnemyKindsTest, ZuvivadWalksOnePixelAFrameFromTheFrameAfterItSawTheHero) {
    EnemyStage stage({"........", "........", "11111111"});
    Zuvivad enemy;
    stage.Bind(enemy);
    enemy.x = 320;
    enemy.y = 64;
    Player hero;
    hero.x = 64;
    hero.y = 64;
    Frame(enemy, hero);
    // The first update still runs with the starting speed, and vx becomes -1 only in the reaction
    // after it, so x has not moved yet.
    EXPECT_EQ(enemy.x, 320);
    for (int k = 0; k < 10; ++k)
        Frame(enemy, hero);
    EXPECT_EQ(enemy.x, 310);
    hero.x = 400;
    Frame(enemy, hero); // still the old direction this frame
    EXPECT_EQ(enemy.x, 309);
    Frame(enemy, hero);
    Frame(enemy, hero);
    // 309 + 1 + 1 = 311, and y staying 64 shows the walk never changes height.
    EXPECT_EQ(enemy.x, 311);
    EXPECT_EQ(enemy.y, 64);
}

TEST(EnemyKindsTest, MoaiBacksAwayOnlyFromAHeroWithinItsFleeDistance) {
    // d = Moai x - hero x.
    const std::pair<int, int> cases[] = {{1, 2},   {128, 2},   {129, 0},  {0, 0},
                                         {-1, -2}, {-128, -2}, {-129, 0}, {5000, 0}};
    for (const auto& [d, vx] : cases) {
        Moai enemy;
        // A leftover vx of 7 shows that every case writes vx, the zero cases included.
        enemy.vx = 7;
        Player hero;
        hero.x = enemy.x - d;
        // The hero sits 2000 pixels lower, so only the horizontal gap decides the flight.
        hero.y = enemy.y + 2000;
        enemy.OnPlayerAttack(hero);
        EXPECT_EQ(enemy.vx, vx) << "d " << d;
    }
}

TEST(EnemyKindsTest, MoaiStopsOnceItHasBackedOutOfReach) {
    EnemyStage stage({"............", "............", "111111111111"});
    Moai enemy;
    stage.Bind(enemy);
    enemy.x = 300;
    enemy.y = 64;
    Player hero;
    hero.x = 200;
    hero.y = 64;
    // Frame 1 only sets vx to 2, then each update adds 2. At x 328 the gap is 128 and vx stays 2;
    // at 330 it is 130 and vx becomes 0 for the remaining frames.
    for (int k = 0; k < 40; ++k)
        Frame(enemy, hero);
    EXPECT_EQ(enemy.x, 330); // 128 still flees, 130 does not
    EXPECT_EQ(enemy.vx, 0);
}

TEST(EnemyKindsTest, GyuttoELightsItsFuseOnceBelowACornerDistanceOf128) {
    struct Case {
        int dx;
        int dy;
        bool lit;
    };
    // The cases fit dx*dx + dy*dy < 16384, which is 128 squared: 91,90 gives 16381 and lights,
    // while 91,91 gives 16562 and 128,0 gives exactly 16384, and neither lights.
    const Case cases[] = {{128, 0, false}, {0, -128, false}, {127, 0, true},  {-127, 0, true},
                          {90, 90, true},  {91, 90, true},   {91, 91, false}, {0, 0, true}};
    for (const Case& c : cases) {
        EnemyStage stage({"."});
        GyuttoE enemy;
        stage.Bind(enemy);
        Player hero;
        hero.x = enemy.x + c.dx;
        hero.y = enemy.y + c.dy;
        enemy.OnPlayerAttack(hero);
        // The second call shows that a lit fuse is not counted up again and its sound is not
        // replayed.
        enemy.OnPlayerAttack(hero);
        EXPECT_EQ(enemy.fuseCounter, c.lit ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(stage.sounds, c.lit ? std::vector<int>{10} : std::vector<int>{}) << c.dx << "," << c.dy;
        EXPECT_EQ(enemy.vx, 0);
    }
}

TEST(EnemyKindsTest, GyuttoEBlowsUp99FramesAfterTheHeroCameNearHurtingOnlyTheHero) {
    EnemyStage stage({"......", "......", "111111"});
    GyuttoE enemy;
    stage.Bind(enemy);
    enemy.x = 131;
    enemy.y = 64;
    Player hero;
    hero.x = 0;
    hero.y = 64;
    Frame(enemy, hero);
    EXPECT_EQ(enemy.fuseCounter, 0);
    hero.x = 30; // 101 away
    Frame(enemy, hero);
    ASSERT_EQ(enemy.fuseCounter, 1);
    hero.x = -5000; // a lit fuse is never put out

    const int seed = 77;
    SRand(seed);
    // From 1 the counter gains one per frame, reaching 99 after these 98 frames without the enemy
    // starting to disappear.
    for (int frame = 1; frame <= 98; ++frame) {
        Frame(enemy, hero);
        ASSERT_FALSE(enemy.IsDisappearing()) << "frame " << frame;
    }
    EXPECT_EQ(enemy.fuseCounter, 99);
    stage.log.clear();
    Frame(enemy, hero);
    EXPECT_EQ(enemy.fuseCounter, 100);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(enemy.disappearCounter, 60);
    EXPECT_EQ(stage.log, (std::vector<std::string>{"effect", "sound 4"}));
    const ExplosionEffect* blast = stage.Explosion(0);
    ASSERT_NE(blast, nullptr);
    // The blast centre is the enemy's position plus 32 on each axis: 131 + 32 = 163 and 64 + 32 =
    // 96.
    EXPECT_EQ(blast->x, 163);
    EXPECT_EQ(blast->y, 96);
    EXPECT_EQ(blast->maxRadius, 90);
    EXPECT_FALSE(blast->harmsEnemies);
    EXPECT_EQ(blast->chain, 0);
    EXPECT_TRUE(stage.items.empty());
    // Reseeding and drawing again gives the same number only if nothing since SRand drew from the
    // generator.
    const int next = GetRand(1 << 30);
    SRand(seed);
    EXPECT_EQ(next, GetRand(1 << 30)); // no item roll
    EXPECT_EQ(enemy.x, 131);           // it never walks
    EXPECT_EQ(enemy.y, 64);
}

TEST(EnemyKindsTest, GyuttoEKilledWhileLitStopsItsFuseAndDiesLikeTheOthers) {
    EnemyStage stage({"...", "...", "111"});
    GyuttoE enemy;
    stage.Bind(enemy);
    enemy.x = 64;
    enemy.y = 64;
    enemy.fuseCounter = 50;
    // A lit enemy killed outright takes the ordinary dying path: the 59 updates after it leave
    // fuseCounter at 50 and add no effect.
    enemy.Damage(60);
    for (int k = 0; k < 59; ++k)
        enemy.Update();
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(enemy.fuseCounter, 50);
    EXPECT_TRUE(stage.effects.empty());
}

TEST(EnemyKindsTest, GyuttoEFallsButNeverMovesSideways) {
    EnemyStage stage({"...", "...", "...", "111"});
    GyuttoE enemy;
    stage.Bind(enemy);
    enemy.x = 64;
    enemy.y = 0;
    Player hero;
    // At 20 pixels the hero is inside the fuse range, but 30 frames are far short of the 99 the
    // fuse needs. x must stay 64 while gravity brings y onto the floor at 128.
    hero.x = 64 + 20;
    hero.y = 0;
    for (int k = 0; k < 30; ++k)
        Frame(enemy, hero);
    EXPECT_EQ(enemy.x, 64);
    EXPECT_EQ(enemy.y, 128);
}

} // namespace
