// The enemy base: construction, gravity and the tile sweep, damage and dying, the item roll
// and the explosion of a kill.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Boss.h"
#include "DxLib.h"
#include "Enemies.h"
#include "Map.h"
#include "enemy_fixture.h"

namespace {

using enemies::EnemyStage;

// Every kind starts at 240,360 with a 64-wide box, no motion, no template and no pending death or
// invincibility. Only the boss differs, in score, height and hit points. The rectangle is built
// from x, y, width and height.
TEST(EnemyBaseTest, KindsStartWithTheirValues) {
    struct Case {
        const char* name;
        std::unique_ptr<EnemyBase> enemy;
        int score;
        int height;
        int hp;
        int maxHp;
    };
    Case cases[] = {
        {"base", std::make_unique<EnemyBase>(), 0, 64, 60, 30},
        {"Zuvivad", std::make_unique<Zuvivad>(), 100, 64, 60, 30},
        {"Moai", std::make_unique<Moai>(), 100, 64, 60, 30},
        {"GyuttoE", std::make_unique<GyuttoE>(), 100, 64, 60, 30},
        {"Boss", std::make_unique<Boss>(), 8000, 128, 600, 600},
    };
    for (const Case& c : cases) {
        const EnemyBase& e = *c.enemy;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.GetScore(), c.score);
        EXPECT_EQ(e.x, 240);
        EXPECT_EQ(e.y, 360);
        EXPECT_EQ(e.GetX(), 240);
        EXPECT_EQ(e.width, 64);
        EXPECT_EQ(e.height, c.height);
        EXPECT_EQ(e.hp, c.hp);
        EXPECT_EQ(e.maxHp, c.maxHp);
        EXPECT_EQ(e.disappearDuration, 60);
        EXPECT_EQ(e.disappearCounter, 0);
        EXPECT_EQ(e.invincibleFrames, 0);
        EXPECT_EQ(e.animationCounter, 0);
        EXPECT_EQ(e.vx, 0);
        EXPECT_EQ(e.vy, 0);
        EXPECT_EQ(e.enemyTemplate, nullptr);
        EXPECT_FALSE(e.IsDisappearing());
        EXPECT_FALSE(e.IsDead());
        const Rectangle_t r = e.GetRectangle();
        EXPECT_EQ(r.x, 240);
        EXPECT_EQ(r.y, 360);
        EXPECT_EQ(r.w, 64);
        EXPECT_EQ(r.h, c.height);
    }
    EXPECT_EQ(Moai().fleeDistance, 128);
    EXPECT_EQ(GyuttoE().fuseCounter, 0);
}

TEST(EnemyBaseTest, TheMapReleasesEveryKindThroughTheBase) {
    // Under the sanitizers a partial release of a kind shows as a leak or a size mismatch.
    Map map;
    // Each placed template links to its enemy and the enemy back to its template; the map owns
    // both and frees them when it goes.
    map.CreateMap(3, 1);
    EnemyBase* kinds[] = {new Zuvivad(), new Moai(), new GyuttoE()};
    for (int column = 0; column < 3; ++column) {
        auto* placed = new EnemyTemplate();
        placed->enemy = kinds[column];
        kinds[column]->enemyTemplate = placed;
        map.SetEnemies(placed, column, 0);
    }
    EXPECT_EQ(map.GetEnemies(1, 0)->enemy, kinds[1]);
}

// vy grows by one per update until it caps at 12. The floor row 3 starts at 192, so the enemy, 64
// tall, comes to rest at 128. From 126 the next step to 138 is cut to 128 and vy is cleared. The
// animation counter advances on every update, 18 in all.
TEST(EnemyBaseTest, FallsFasterUpToTwelveAndLandsFlushOnTheFloor) {
    EnemyStage stage({".....", ".....", ".....", "11111"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 64;
    enemy.y = 0;
    int fastest = 0;
    for (int k = 1; k <= 16; ++k) {
        enemy.Update();
        fastest = std::max(fastest, enemy.vy);
        ASSERT_LT(enemy.y, 128) << "update " << k;
    }
    EXPECT_EQ(fastest, 12);
    EXPECT_EQ(enemy.y, 126); // 78 after twelve updates, then 12 a frame
    enemy.Update();
    EXPECT_EQ(enemy.y, 128);
    EXPECT_EQ(enemy.vy, 0);
    enemy.Update();
    EXPECT_EQ(enemy.y, 128);
    EXPECT_EQ(enemy.vy, 0);
    EXPECT_EQ(enemy.animationCounter, 18);
}

// The wall cell at column 4 starts at 256, so a 64-wide enemy stops at 192 and vx is zeroed. It
// moves again only once a new vx is set.
TEST(EnemyBaseTest, StopsFlushAgainstWallsAndCeilingsAndWalksOnWhenToldAgain) {
    EnemyStage stage({"....1", "....1", "11111"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 180;
    enemy.y = 64;
    enemy.vx = 5;
    enemy.Update();
    enemy.Update();
    EXPECT_EQ(enemy.x, 190);
    enemy.Update(); // 195 would reach into the wall at 256
    EXPECT_EQ(enemy.x, 192);
    EXPECT_EQ(enemy.vx, 0);
    EXPECT_EQ(enemy.y, 64); // standing: the floor stops each frame's gravity
    EXPECT_EQ(enemy.vy, 0);
    enemy.Update();
    EXPECT_EQ(enemy.x, 192);
    enemy.vx = -1;
    enemy.Update();
    EXPECT_EQ(enemy.x, 191);

    EnemyStage roofed({"1111", "....", "....", "1111"});
    EnemyBase jumper;
    roofed.Bind(jumper);
    jumper.x = 64;
    jumper.y = 70;
    // The ceiling row ends at 64: rising from 70 by 20 would enter it, so y is set flush at 64 and
    // vy cleared.
    jumper.vy = -20;
    jumper.Update();
    EXPECT_EQ(jumper.y, 64);
    EXPECT_EQ(jumper.vy, 0);
}

// The map is 4 cells (256 pixels) wide. Moving from 185 by 10 would put the right edge at 259,
// beyond the map, so the enemy stops at 192 as if a wall stood outside.
TEST(EnemyBaseTest, CellsOutsideTheMapAreWallsAtEveryBorder) {
    EnemyStage stage({"....", "1111"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 5;
    enemy.y = 0;
    enemy.vx = -10; // reaches x -5: the cell left of the map must be found
    enemy.Update();
    EXPECT_EQ(enemy.x, 0);
    EXPECT_EQ(enemy.vx, 0);
    enemy.x = 185;
    enemy.vx = 10;
    enemy.Update();
    EXPECT_EQ(enemy.x, 192);
    EXPECT_EQ(enemy.vx, 0);
}

TEST(EnemyBaseTest, TheFirstOverlappingCellInScanOrderDecides) {
    // Both wall columns overlap the new box; the left one comes first and stops the move.
    EnemyStage stage({"..22", "1111"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 0;
    enemy.y = 0;
    enemy.vx = 140;
    enemy.Update();
    // The box 140..204 overlaps column 2 (128..192) first, so the enemy ends flush against it at
    // 64, not against column 3.
    EXPECT_EQ(enemy.x, 64);
    EXPECT_EQ(enemy.vx, 0);
}

TEST(EnemyBaseTest, CodeOneBlocksEnemiesAndHalfTilesStopAtTheirOwnEdge) {
    // Code 5 fills the left half of its cell, code 10 the top half.
    EnemyStage stage({".....5", "......", "aaaaaa"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 250;
    enemy.y = 0;
    // From 250 a step of 12 would reach past 256, the point where the 64-wide box touches the half
    // tile's left edge at 320.
    enemy.vx = 12;
    for (int k = 0; k < 20; ++k)
        enemy.Update();
    EXPECT_EQ(enemy.x, 256); // flush against the half tile at 320
    EXPECT_EQ(enemy.y, 64);  // on the top half of row 2 (128) less its height
}

// Damage of at least 30 starts 60 frames of invincibility, and any hit during it is ignored;
// smaller hits give none. Reaching 0 or less starts dying with the counter at 1. Hit points are
// not clamped, so overkill leaves -40.
TEST(EnemyBaseTest, DamageHitPointsInvincibilityAndDying) {
    struct Case {
        const char* name;
        std::vector<int> hits;
        int hp;
        int invincible;
        int disappear;
    };
    const Case cases[] = {
        {"bomb", {60}, 0, 60, 1},
        {"hard bomb", {30}, 30, 60, 0},
        {"hard bomb then ketchup", {30, 1}, 30, 60, 0},
        {"hard bomb then bomb", {30, 30}, 30, 60, 0},
        {"ketchup ball", {2}, 58, 0, 0},
        {"just below heavy", {29}, 31, 0, 0},
        {"overkill", {100}, -40, 60, 1},
    };
    for (const Case& c : cases) {
        EnemyBase enemy;
        for (const int hit : c.hits)
            enemy.Damage(hit);
        EXPECT_EQ(enemy.hp, c.hp) << c.name;
        EXPECT_EQ(enemy.invincibleFrames, c.invincible) << c.name;
        EXPECT_EQ(enemy.disappearCounter, c.disappear) << c.name;
    }

    EnemyBase ketchup;
    for (int hit = 1; hit <= 29; ++hit)
        ketchup.Damage(2);
    EXPECT_EQ(ketchup.hp, 2);
    EXPECT_FALSE(ketchup.IsDisappearing());
    ketchup.Damage(2);
    EXPECT_EQ(ketchup.hp, 0);
    EXPECT_TRUE(ketchup.IsDisappearing());
    EXPECT_EQ(ketchup.invincibleFrames, 0);
}

// Invincibility drops by one per update: 60 less 59 leaves 1, which still blocks the hit. After
// one more update it is 0 and the second 30 kills.
TEST(EnemyBaseTest, HardModeSecondHitCountsOnlyAfterTheInvincibilityRunsOut) {
    EnemyStage stage({"...", "111"});
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 64;
    enemy.y = 0;
    enemy.Damage(30);
    for (int k = 0; k < 59; ++k)
        enemy.Update();
    EXPECT_EQ(enemy.invincibleFrames, 1);
    enemy.Damage(30);
    EXPECT_EQ(enemy.hp, 30);
    enemy.Update();
    enemy.Damage(30);
    EXPECT_EQ(enemy.hp, 0);
    EXPECT_TRUE(enemy.IsDisappearing());
}

// The next draw of the generator after seeding it and drawing the given maxima. It reseeds:
// take the draw it is compared with first.
int NextAfter(int seed, const std::vector<int>& maxima) {
    SRand(seed);
    for (const int max : maxima)
        GetRand(max);
    return GetRand(1 << 30);
}

// While dying the enemy neither falls nor counts down: y, vy, invincibility and the animation
// counter stay as they were. The counter goes 1, then 59 after 58 updates. The 59th update makes
// it 60, marks it dead and runs the item roll once; the draw that follows shows whether the roll
// used one value or three.
TEST(EnemyBaseTest, DyingStandsStillForFiftyNineUpdatesAndRollsOnceWhenItEnds) {
    EnemyStage stage({"...", "...", "...", "..."}); // nothing under it: a living enemy would fall
    EnemyBase enemy;
    stage.Bind(enemy);
    enemy.x = 70;
    enemy.y = 10;
    enemy.vy = 5;
    enemy.Damage(60);
    const int seed = 4242;
    SRand(seed);
    for (int k = 1; k <= 58; ++k)
        enemy.Update();
    EXPECT_EQ(enemy.disappearCounter, 59);
    EXPECT_FALSE(enemy.IsDead());
    EXPECT_EQ(enemy.y, 10);
    EXPECT_EQ(enemy.vy, 5);
    EXPECT_EQ(enemy.invincibleFrames, 60);
    EXPECT_EQ(enemy.animationCounter, 0);
    int next = GetRand(1 << 30);
    EXPECT_EQ(next, NextAfter(seed, {})); // no roll yet

    SRand(seed);
    const int r = GetRand(100);
    SRand(seed);
    enemy.Update();
    EXPECT_TRUE(enemy.IsDead());
    const std::vector<int> rolled = r % 3 == 0 ? std::vector<int>{100, 2, 10} : std::vector<int>{100};
    next = GetRand(1 << 30);
    EXPECT_EQ(next, NextAfter(seed, rolled));
    EXPECT_EQ(stage.items.size(), r % 3 == 0 ? 1u : 0u);

    SRand(seed);
    enemy.Update(); // past the end: no second roll
    EXPECT_EQ(enemy.disappearCounter, 61);
    next = GetRand(1 << 30);
    EXPECT_EQ(next, NextAfter(seed, {}));
}

// The roll draws GetRand(100) and drops only when that is a multiple of 3. Only then does it draw
// GetRand(2) for the kind and GetRand(10), adding 3 to the kind when the last is a multiple of 5.
// The item appears at the enemy's x and y.
TEST(EnemyBaseTest, ItemRollDrawsInOrderAndOnlyWhenSomethingDrops) {
    int drops = 0;
    int upgrades = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        SRand(seed);
        const int r = GetRand(100);
        const int type = GetRand(2);
        const int s = GetRand(10);

        EnemyStage stage({"."});
        EnemyBase enemy;
        stage.Bind(enemy);
        enemy.x = 123;
        enemy.y = -45;
        SRand(seed);
        enemy.ItemSet();
        const bool drop = r % 3 == 0;
        ASSERT_EQ(stage.items.size(), drop ? 1u : 0u) << "seed " << seed;
        const int next = GetRand(1 << 30);
        EXPECT_EQ(next, NextAfter(seed, drop ? std::vector<int>{100, 2, 10} : std::vector<int>{100}))
            << "seed " << seed;
        if (!drop) continue;
        ++drops;
        const ItemBase& item = *stage.items[0];
        EXPECT_EQ(item.x, 123);
        EXPECT_EQ(item.y, -45);
        const int expected = type + (s % 5 == 0 ? 3 : 0);
        EXPECT_EQ(static_cast<int>(item.type), expected) << "seed " << seed;
        if (expected >= 3) ++upgrades;
    }
    EXPECT_GT(drops, 0);
    EXPECT_GT(upgrades, 0);
}

TEST(EnemyBaseTest, DropTableFrequenciesOverManySeeds) {
    constexpr int kSeeds = 30000;
    std::map<int, int> byType;
    int drops = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        EnemyStage stage({"."});
        EnemyBase enemy;
        stage.Bind(enemy);
        SRand(seed);
        enemy.ItemSet();
        if (stage.items.empty()) continue;
        ++drops;
        ++byType[static_cast<int>(stage.items[0]->type)];
    }
    // 34 of 101 values drop; the refill kind is uniform; 3 of 11 make it the raising kind.
    EXPECT_NEAR(drops / double(kSeeds), 34.0 / 101.0, 0.015);
    EXPECT_EQ(byType.size(), 6u);
    for (int type = 0; type < 6; ++type) {
        // GetRand(10) has 11 values, of which 0, 5 and 10 add 3. Each of the three kinds therefore
        // gets 8/11 or 3/11 of the drops, divided by 3.
        const double expected = (type < 3 ? 8.0 / 11.0 : 3.0 / 11.0) / 3.0;
        EXPECT_NEAR(byType[type] / double(drops), expected, 0.02) << "type " << type;
    }
}

TEST(EnemyBaseTest, ItemAndEffectWithoutATakerAreReleased) {
    // Nothing registered: under the sanitizers a kept item or effect shows as a leak.
    EnemyBase enemy;
    // Looks for a seed whose first draw drops an item, so ItemSet really creates one with no stage
    // to take it.
    int seed = 0;
    for (; seed < 100; ++seed) {
        SRand(seed);
        if (GetRand(100) % 3 == 0) break;
    }
    SRand(seed);
    enemy.ItemSet();
    enemy.Explode(0);
    EXPECT_FALSE(enemy.OnItemAdd_ThisCall(nullptr));
    EXPECT_FALSE(enemy.OnEffectAdd_ThisCall(nullptr));
    EnemyStage stage({"."});
    stage.Bind(enemy);
    // With a stage bound, the effect handler is present and the call reports true.
    EXPECT_TRUE(enemy.OnEffectAdd_ThisCall(nullptr));
    stage.effects.back().release();
}

// The explosion sits at the centre of the box (101+32, -7+32), carries the chain one higher and
// comes with sound slot 5, logged after the effect.
TEST(EnemyBaseTest, ExplodeLeavesOneMoreChainAtTheCentreWithTheKillSound) {
    const std::pair<int, int> chains[] = {{0, 1}, {1, 2}, {7, 8}, {12, 13}};
    for (const auto& [chain, expected] : chains) {
        EnemyStage stage({"."});
        Zuvivad enemy;
        stage.Bind(enemy);
        enemy.x = 101;
        enemy.y = -7;
        enemy.Explode(chain);
        const ExplosionEffect* explosion = stage.Explosion(0);
        ASSERT_NE(explosion, nullptr);
        EXPECT_EQ(stage.effects.size(), 1u);
        EXPECT_EQ(explosion->chain, expected);
        EXPECT_EQ(explosion->x, 133);
        EXPECT_EQ(explosion->y, 25);
        EXPECT_EQ(explosion->maxRadius, 40);
        EXPECT_TRUE(explosion->harmsEnemies);
        EXPECT_EQ(stage.log, (std::vector<std::string>{"effect", "sound 5"}));
    }
    EnemyStage stage({"."});
    Boss boss;
    stage.Bind(boss);
    boss.x = 10;
    boss.y = 20;
    boss.Explode(0);
    ASSERT_NE(stage.Explosion(0), nullptr);
    // The boss centres on its 128 height: 20+64 = 84.
    EXPECT_EQ(stage.Explosion(0)->y, 84); // the boss's own height
}

} // namespace
