// What the enemies draw, read from the platform's call trace: frame pictures, the hit-point
// tint and the blinking of dying and invincible enemies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Enemies.h"
#include "enemy_fixture.h"

namespace {

using enemies::Recorder;
using Calls = std::vector<std::string>;

// The tint is set before the picture and reset to white after it, so one drawn enemy is always
// these three calls.
Calls Tinted(int bright, int x, int y, int slot) {
    return {Recorder::Bright(255, bright, bright), Recorder::Graph(x, y, slot),
            Recorder::Bright(255, 255, 255)};
}

// Brightness is hp*255/30 with red kept at 255. For example 29 gives 246 and -5 gives -42,
// truncated toward zero. The camera is subtracted from the position: 500-100 and 300-40.
TEST(EnemyDrawTest, TheTintFollowsHitPointsOverThirtyAndIsClampedByThePlatform) {
    Recorder recorder;
    const std::pair<int, int> cases[] = {{60, 510}, {30, 255}, {29, 246}, {28, 238},
                                         {1, 8},    {0, 0},    {-5, -42}};
    for (const auto& [hp, bright] : cases) {
        Zuvivad enemy;
        enemy.x = 500;
        enemy.y = 300;
        enemy.hp = hp;
        enemy.Draw(100, 40);
        EXPECT_EQ(Recorder::Calls(), Tinted(bright, 400, 260, 0)) << "hp " << hp;
    }
}

// Zuvivad walks through three frames of 20 updates each (119/20 = 5, 5%3 = 2). Moai cycles slots
// 10 to 13 every 20 updates, wrapping at 80. GyuttoE takes slot 20+fuse/25.
TEST(EnemyDrawTest, EachKindPicksItsFrame) {
    Recorder recorder;
    const std::pair<int, int> walkers[] = {{0, 0}, {19, 0}, {20, 1}, {40, 2}, {60, 0}, {119, 2}};
    for (const auto& [counter, frame] : walkers) {
        Zuvivad zuvivad;
        zuvivad.animationCounter = counter;
        zuvivad.Draw(0, 0);
        EXPECT_EQ(Recorder::Calls(), Tinted(510, 240, 360, frame)) << "Zuvivad " << counter;
    }
    const std::pair<int, int> rockers[] = {{0, 10}, {20, 11}, {79, 13}, {80, 10}};
    for (const auto& [counter, slot] : rockers) {
        Moai moai;
        moai.animationCounter = counter;
        moai.Draw(0, 0);
        EXPECT_EQ(Recorder::Calls(), Tinted(510, 240, 360, slot)) << "Moai " << counter;
    }
    const std::pair<int, int> fuses[] = {{0, 20}, {24, 20}, {25, 21}, {50, 22}, {75, 23}, {99, 23}};
    for (const auto& [fuse, slot] : fuses) {
        GyuttoE gyutto;
        gyutto.animationCounter = 45; // the fuse alone chooses
        gyutto.fuseCounter = fuse;
        gyutto.Draw(0, 0);
        EXPECT_EQ(Recorder::Calls(), Tinted(510, 240, 360, slot)) << "GyuttoE " << fuse;
    }
}

TEST(EnemyDrawTest, DyingAndInvincibleEnemiesShowOnEverySecondUpdate) {
    Recorder recorder;
    struct Case {
        int disappear;
        int invincible;
        bool drawn;
    };
    // An odd dying or invincibility counter hides the enemy, and either one alone is enough (2/59
    // stays hidden).
    const Case cases[] = {{1, 0, false}, {2, 0, true},   {59, 0, false}, {0, 59, false},
                          {0, 58, true}, {2, 59, false}, {0, 0, true}};
    for (const Case& c : cases) {
        Moai enemy;
        enemy.disappearCounter = c.disappear;
        enemy.invincibleFrames = c.invincible;
        enemy.Draw(0, 0);
        EXPECT_EQ(Recorder::Calls().size(), c.drawn ? 3u : 0u) << c.disappear << "/" << c.invincible;
    }

    // Killed by a bomb: red, shown on the even updates of its dying until the stage removes it.
    Zuvivad enemy;
    enemy.Damage(60);
    int shown = 0;
    // The kill sets hp to 0, so each shown frame is fully red. The counter runs 2..59 before
    // death, and its even values 2, 4, ..., 58 give 29 pictures. The animation counter stays
    // still, so the frame is always slot 0.
    for (enemy.Update(); !enemy.IsDead(); enemy.Update()) {
        enemy.Draw(0, 0);
        const Calls calls = Recorder::Calls();
        if (calls.empty()) continue;
        ++shown;
        EXPECT_EQ(calls, Tinted(0, 240, 360, 0));
    }
    EXPECT_EQ(shown, 29);
}

TEST(EnemyDrawTest, TheBaseDrawsNothing) {
    Recorder recorder;
    EnemyBase enemy;
    enemy.Draw(0, 0);
    EXPECT_TRUE(Recorder::Calls().empty());
}

} // namespace
