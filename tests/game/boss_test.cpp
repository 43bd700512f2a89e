// The boss: sleeping and waking, its random phases, the throws, the reactions to the ketchup
// cannon and to rolling bombs, damage, invincibility and dying.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Boss.h"
#include "DxLib.h"
#include "Player.h"
#include "PlatformAutomation.h"
#include "enemy_fixture.h"

namespace {

using enemies::EnemyStage;

// Walls at both ends, the floor at row 3: a boss standing on it has y 64.
const std::vector<std::string> kArena = {"1..............1", "1..............1", "1..............1",
                                         "1111111111111111"};

// Gives the boss the stage's tile lookup, sound list and bomb list, so its collisions use the
// stage map and its sounds and throws are recorded by the stage.
void Wire(EnemyStage& stage, Boss& boss) {
    boss.AddHandlerOnTileGet(&stage.map, &Map::GetMapChip);
    boss.AddHandlerOnSoundAdd(&stage, &EnemyStage::AddSound);
    boss.AddHandler(&stage, &EnemyStage::AddBomb);
}

// One frame of the boss as the stage runs it: the reaction to the hero, then the update.
void Frame(Boss& boss, Player& hero) {
    // The reaction runs first, so the velocity and charge flags it sets are already in place for
    // the update that moves the boss.
    boss.OnPlayerAttack(hero);
    boss.Update();
}

// An awake boss standing on the arena's floor at x, in the given phase with timer 59 (so that
// its first update starts nothing new).
void Stand(EnemyStage& stage, Boss& boss, int x, Boss::Phase phase) {
    Wire(stage, boss);
    boss.x = x;
    boss.y = 64;
    boss.active = true;
    // Jump phase with timer 30 is past its first update, so this settling update neither jumps nor
    // draws a new phase.
    boss.phase = Boss::Jump;
    boss.phaseTimer = 30; // mid-jump-phase: no jump
    boss.Update();        // lands: onGround
    boss.phase = phase;
    boss.phaseTimer = 59;
    // Landing may record entries; clearing them leaves each case only what it causes itself.
    stage.sounds.clear();
    stage.log.clear();
}

TEST(BossTest, StartsAsleepWithItsOwnValues) {
    Boss boss;
    EXPECT_EQ(boss.facing, 0);
    EXPECT_EQ(boss.ketchapRange, 160);
    EXPECT_EQ(boss.phase, Boss::WalkLeft);
    EXPECT_EQ(boss.phaseTimer, 0);
    EXPECT_EQ(boss.damageBar, 0);
    EXPECT_FALSE(boss.onGround);
    EXPECT_FALSE(boss.blockedLeft);
    EXPECT_FALSE(boss.blockedRight);
    EXPECT_FALSE(boss.chargeLeft);
    EXPECT_FALSE(boss.chargeRight);
    EXPECT_FALSE(boss.active);
    // A freshly made boss reports false when handed a bomb.
    EXPECT_FALSE(boss.OnBombAdd_ThisCall(Bomb()));
}

TEST(BossTest, AsleepItHangsInTheAirKeepsItsInvincibilityAndFallsOnceWoken) {
    EnemyStage stage(kArena);
    Boss boss;
    Wire(stage, boss);
    boss.x = 320;
    boss.y = 0;
    // A hit of 60 while asleep still sets 90 frames of invincibility.
    boss.Damage(60);
    EXPECT_EQ(boss.invincibleFrames, 90);
    for (int k = 0; k < 200; ++k)
        boss.Update();
    EXPECT_EQ(boss.y, 0);
    EXPECT_EQ(boss.vy, 0);
    EXPECT_EQ(boss.phaseTimer, 0);
    EXPECT_EQ(boss.invincibleFrames, 90);
    EXPECT_EQ(boss.damageBar, 0); // the bar drains even asleep
    // Still invincible, so this second 60 is ignored and hp stays at 540.
    boss.Damage(60);
    EXPECT_EQ(boss.hp, 540);

    boss.active = true;
    for (int k = 0; k < 20; ++k)
        boss.Update();
    EXPECT_EQ(boss.y, 64);
    EXPECT_TRUE(boss.onGround);
    // Once woken it falls to the floor, and 20 awake updates take invincibility from 90 to 70.
    EXPECT_EQ(boss.invincibleFrames, 70);
}

TEST(BossTest, FirstAwakeUpdateWalksLeftOnceThenDrawsAPhase) {
    for (int seed = 1; seed <= 8; ++seed) {
        EnemyStage stage(kArena);
        Boss boss;
        Wire(stage, boss);
        boss.x = 320;
        boss.y = 64;
        boss.active = true;
        Player hero;
        hero.x = 320; // facing 0, no fire
        // Reseeding lets the test draw the same GetRand(3) the boss will draw, proving that draw
        // is the boss's first random number after the walk step.
        SRand(seed);
        const int expected = GetRand(3);
        SRand(seed);
        Frame(boss, hero);
        // Phase timer 0 in WalkLeft: one step left from 320 to 319, then the drawn phase starts
        // with timer 60.
        EXPECT_EQ(boss.x, 319) << "seed " << seed;
        EXPECT_EQ(static_cast<int>(boss.phase), expected) << "seed " << seed;
        EXPECT_EQ(boss.phaseTimer, 60);
    }
}

TEST(BossTest, PhasesLastSixtyUpdatesAndAreDrawnUniformly) {
    EnemyStage stage(
        {"1..........................................1", "1..........................................1",
         "1..........................................1", "1..........................................1",
         "11111111111111111111111111111111111111111111"});
    Boss boss;
    Wire(stage, boss);
    boss.x = 1200;
    boss.y = 128;
    boss.active = true;
    Player hero;
    hero.x = 1200;
    SRand(2024);
    std::map<int, int> counts;
    int lastChange = 0;
    // Across 120001 updates the phase restarts every 60 updates, counting its timer down to 1
    // first, which gives 2001 draws; each of the four phases should take about a quarter.
    for (int update = 1; update <= 60 * 2000 + 1; ++update) {
        const int timerBefore = boss.phaseTimer;
        Frame(boss, hero);
        // The hero follows the boss so that it always stands at the boss's x.
        hero.x = boss.x;
        if (boss.phaseTimer == 60) {
            if (lastChange > 0) {
                ASSERT_EQ(update - lastChange, 60);
                ASSERT_EQ(timerBefore, 1);
            }
            lastChange = update;
            ++counts[boss.phase];
        }
        // Throw phases keep adding bombs; clearing them each update keeps the list from growing
        // across the run.
        stage.bombs.clear();
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [phase, count] : counts)
        EXPECT_NEAR(count / 2001.0, 0.25, 0.04) << "phase " << phase;
}

// Without fire, WalkLeft and WalkRight move one pixel per frame, and Jump and ThrowBombs do not
// move the boss sideways.
TEST(BossTest, WalkingPhasesMoveOnePixelAFrame) {
    const std::pair<Boss::Phase, int> cases[] = {
        {Boss::WalkLeft, -1}, {Boss::WalkRight, 1}, {Boss::Jump, 0}, {Boss::ThrowBombs, 0}};
    for (const auto& [phase, step] : cases) {
        EnemyStage stage(kArena);
        Boss boss;
        Stand(stage, boss, 320, phase);
        Player hero;
        hero.x = 100;
        for (int k = 0; k < 10; ++k)
            Frame(boss, hero);
        EXPECT_EQ(boss.x, 320 + 10 * step) << "phase " << phase;
        EXPECT_EQ(boss.y, 64);
    }
}

TEST(BossTest, JumpPhaseJumpsInItsFirstUpdateOnlyFromTheGround) {
    // Headroom of five rows: the floor at row 5, a standing boss at y 192.
    const std::vector<std::string> hall = {"1......1", "1......1", "1......1",
                                           "1......1", "1......1", "11111111"};
    EnemyStage stage(hall);
    Boss boss;
    Wire(stage, boss);
    boss.x = 200;
    boss.y = 192;
    boss.active = true;
    boss.phase = Boss::Jump;
    boss.phaseTimer = 30;
    boss.Update(); // lands
    ASSERT_TRUE(boss.onGround);
    // Starts the jump phase afresh, so the next frame is that phase's first update.
    boss.PhaseChange(Boss::Jump);
    Player hero;
    hero.x = 200;
    int top = boss.y;
    int topUpdate = 0;
    for (int k = 1; k <= 40; ++k) {
        Frame(boss, hero);
        if (boss.y < top) {
            top = boss.y;
            topUpdate = k;
        }
    }
    // The jump starts at vy -14 and gravity takes one away each frame, so it rises 14 + 13 + ... +
    // 1 = 105 pixels and peaks on the 14th frame.
    EXPECT_EQ(top, 192 - 105);
    EXPECT_EQ(topUpdate, 14);
    EXPECT_EQ(boss.y, 192);
    // Sound 3 goes with the jump, once.
    EXPECT_EQ(stage.sounds, std::vector<int>{3});

    // In the air when the phase begins: no jump in that phase at all.
    EnemyStage high(hall);
    Boss falling;
    Wire(high, falling);
    falling.x = 200;
    falling.y = 100;
    falling.active = true;
    falling.PhaseChange(Boss::Jump);
    for (int k = 1; k <= 59; ++k)
        Frame(falling, hero);
    // Airborne at the phase start, it only falls to the floor at 192, with no jump and no sound in
    // all 59 frames.
    EXPECT_EQ(falling.y, 192);
    EXPECT_TRUE(high.sounds.empty());

    // The map's top is a ceiling: a jump under it stops flush there.
    EnemyStage low(kArena);
    Boss capped;
    Stand(low, capped, 320, Boss::WalkLeft);
    capped.PhaseChange(Boss::Jump);
    for (int k = 1; k <= 6; ++k)
        Frame(capped, hero); // 50, 37, 25, 14, 4, then -5 would cross
    // The top of the map acts as a ceiling: the rise stops flush at y 0 and the upward speed is
    // cancelled.
    EXPECT_EQ(capped.y, 0);
    EXPECT_EQ(capped.vy, 0);
    EXPECT_EQ(low.sounds, std::vector<int>{3});
}

TEST(BossTest, ThrowPhaseThrowsTwoLevelBombsAtARandomHeight) {
    struct Case {
        int heroOffset; // hero x - boss x
        int vx;
    };
    // Throws aim at the hero's side: a hero at the same x counts as to the right (vx 10), one
    // pixel left gives vx -10.
    const Case cases[] = {{0, 10}, {50, 10}, {-1, -10}};
    for (const Case& c : cases) {
        for (int seed = 10; seed < 16; ++seed) {
            SRand(seed);
            // These two draws reproduce the boss's own, so between the reseed and each throw the
            // boss draws no other random number.
            const int first = GetRand(99);
            const int second = GetRand(99);

            EnemyStage stage(kArena);
            Boss boss;
            Stand(stage, boss, 320, Boss::WalkLeft);
            boss.PhaseChange(Boss::ThrowBombs);
            boss.bomb.frame = 3; // the rest of the prototype goes out as it is
            Player hero;
            hero.x = 320 + c.heroOffset;
            SRand(seed);
            // The first bomb goes out in the phase's first update, the second 30 updates later,
            // and none follow before the timer reaches 1.
            Frame(boss, hero);
            ASSERT_EQ(stage.bombs.size(), 1u);
            for (int k = 2; k <= 30; ++k)
                Frame(boss, hero);
            EXPECT_EQ(stage.bombs.size(), 1u);
            Frame(boss, hero);
            ASSERT_EQ(stage.bombs.size(), 2u);
            for (int k = 32; k <= 59; ++k)
                Frame(boss, hero);
            EXPECT_EQ(stage.bombs.size(), 2u);
            EXPECT_EQ(boss.phaseTimer, 1);

            // Each throw draws a height: an even draw throws at the boss's y of 64, an odd one 64
            // pixels lower.
            const int heights[] = {first % 2 == 0 ? 64 : 128, second % 2 == 0 ? 64 : 128};
            for (int i = 0; i < 2; ++i) {
                const Bomb& bomb = stage.bombs[i];
                EXPECT_EQ(bomb.x, 320);
                EXPECT_EQ(bomb.y, heights[i]) << "seed " << seed << " bomb " << i;
                EXPECT_EQ(bomb.vx, c.vx);
                EXPECT_EQ(bomb.vy, 0);
                EXPECT_FALSE(bomb.harmsEnemies);
                EXPECT_FALSE(bomb.gravity);
                // Each bomb is a copy of the prototype with only position and velocity set, so its
                // frame of 3 survives and it flies level, harming no enemies.
                EXPECT_EQ(bomb.frame, 3);
            }
            EXPECT_EQ(stage.log, (std::vector<std::string>{"bomb", "sound 6", "bomb", "sound 6"}));
        }
    }
}

TEST(BossTest, ThrowsSoundAndGoOnWithoutATaker) {
    EnemyStage stage(kArena);
    Boss boss;
    Stand(stage, boss, 320, Boss::WalkLeft);
    // With a null bomb handler the bombs go nowhere, yet both throws still play sound 6.
    boss.AddHandler(&stage, static_cast<void (EnemyStage::*)(Bomb const&)>(nullptr));
    boss.PhaseChange(Boss::ThrowBombs);
    Player hero;
    for (int k = 0; k < 31; ++k)
        Frame(boss, hero);
    EXPECT_TRUE(stage.bombs.empty());
    EXPECT_EQ(stage.sounds, (std::vector<int>{6, 6}));
}

TEST(BossTest, KetchupFireMakesItBackAwayOrChargeWithItsBackToAWall) {
    struct Case {
        const char* name;
        int heroX; // the boss stands at 1000
        bool firing;
        bool blockedLeft, blockedRight, chargeLeft, chargeRight;
        int vx;
        int facing;
        bool chargeLeftAfter, chargeRightAfter;
    };
    // A firing hero within ketchapRange (160) makes the boss back away at 3; with a wall behind it
    // or a charge toward that side already on, it charges the hero at 6. Beyond range vx is 0 and
    // the charge flags stay as they were; without fire vx is 0 and both flags clear. Facing
    // follows the hero's side, 0 when level.
    const Case cases[] = {
        {"left at 160", 840, true, false, false, false, false, 3, -1, false, false},
        {"left at 161", 839, true, false, false, true, false, 0, -1, true, false},
        {"right at 160", 1160, true, false, false, false, false, -3, 1, false, false},
        {"right at 161", 1161, true, false, false, false, true, 0, 1, false, true},
        {"same x", 1000, true, false, false, true, true, 0, 0, true, true},
        {"left, wall behind", 900, true, false, true, false, false, -6, -1, true, false},
        {"left, charging on", 900, true, false, false, true, false, -6, -1, true, false},
        {"left, wall on the wrong side", 900, true, true, false, false, false, 3, -1, false, false},
        {"left, ends a right charge", 900, true, false, false, false, true, 3, -1, false, false},
        {"right, wall behind", 1100, true, true, false, false, false, 6, 1, false, true},
        {"right, ends a left charge", 1100, true, false, false, true, false, -3, 1, false, false},
        {"not firing", 900, false, false, true, true, true, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        Boss boss;
        boss.x = 1000;
        boss.vx = 9;
        boss.blockedLeft = c.blockedLeft;
        boss.blockedRight = c.blockedRight;
        boss.chargeLeft = c.chargeLeft;
        boss.chargeRight = c.chargeRight;
        Player hero;
        hero.x = c.heroX;
        hero.y = -4000; // only x counts
        hero.isKetchap = c.firing;
        boss.OnPlayerAttack(hero);
        EXPECT_EQ(boss.vx, c.vx) << c.name;
        EXPECT_EQ(boss.facing, c.facing) << c.name;
        EXPECT_EQ(boss.chargeLeft, c.chargeLeftAfter) << c.name;
        EXPECT_EQ(boss.chargeRight, c.chargeRightAfter) << c.name;
    }
}

TEST(BossTest, UnderFireTheWalkAddsToBackingAwayUnlessItCharges) {
    struct Case {
        Boss::Phase phase;
        int heroOffset; // hero x - boss x
        bool charging;
        int step;
    };
    // Under fire the walk step adds to backing away: WalkLeft gives -1 + 3 = 2, WalkRight 1 + 3 =
    // 4. While charging, the walk is not added: -6 alone, or 0 when the hero is out of range.
    const Case cases[] = {
        {Boss::WalkLeft, -100, false, 2},  {Boss::WalkRight, -100, false, 4},
        {Boss::Jump, -100, false, 3},      {Boss::ThrowBombs, -100, false, 3},
        {Boss::WalkLeft, 100, false, -4},  {Boss::WalkRight, 100, false, -2},
        {Boss::WalkRight, -100, true, -6}, {Boss::WalkLeft, -300, true, 0},
    };
    for (const Case& c : cases) {
        EnemyStage stage(kArena);
        Boss boss;
        Stand(stage, boss, 480, c.phase);
        // Timer 50 is neither a phase's first update nor the throw frame 30 after it.
        boss.phaseTimer = 50; // no jump, no throw
        boss.chargeLeft = c.charging;
        Player hero;
        hero.x = 480 + c.heroOffset;
        hero.isKetchap = true;
        Frame(boss, hero);
        EXPECT_EQ(boss.x, 480 + c.step) << "phase " << c.phase << " hero " << c.heroOffset;
    }
}

TEST(BossTest, BackedIntoAWallItChargesTheFiringHeroUntilTheFireStops) {
    EnemyStage stage(kArena);
    Boss boss;
    // The right wall starts at 960, so a boss at 896 touches it and backing away 3 moves only 1.
    Stand(stage, boss, 895, Boss::Jump); // 1 pixel short of the right wall at 960
    Player hero;
    hero.x = 760;
    hero.isKetchap = true;
    Frame(boss, hero); // backs away 3, stopped by the wall
    EXPECT_EQ(boss.x, 896);
    EXPECT_TRUE(boss.blockedRight);
    EXPECT_FALSE(boss.chargeLeft);
    for (int k = 1; k <= 4; ++k) {
        Frame(boss, hero);
        // Moving away from the wall clears blockedRight, and the charge carries it 6 to the left
        // each frame.
        EXPECT_TRUE(boss.chargeLeft);
        EXPECT_FALSE(boss.blockedRight);
        EXPECT_EQ(boss.x, 896 - 6 * k);
    }
    hero.isKetchap = false;
    Frame(boss, hero);
    EXPECT_FALSE(boss.chargeLeft);
    // With the fire stopped the charge ends and vx is 0, so the boss stays at 896 - 24 = 872.
    EXPECT_EQ(boss.x, 872);
}

TEST(BossTest, SweepFlagsReportWhatStoppedTheLastMove) {
    EnemyStage stage(kArena);
    Boss boss;
    Stand(stage, boss, 66, Boss::Jump);
    EXPECT_TRUE(boss.onGround);
    boss.vx = -5;
    boss.CollideCheck();
    // The left wall ends at 64, so a move of -5 from 66 stops after 2.
    EXPECT_EQ(boss.x, 64);
    EXPECT_TRUE(boss.blockedLeft);
    EXPECT_FALSE(boss.blockedRight);
    // onGround only reports a fall stopped by the floor; with vy 0 there was no fall.
    EXPECT_FALSE(boss.onGround); // vy 0: nothing stopped a fall
    boss.vx = 1;
    boss.vy = 1;
    boss.CollideCheck();
    EXPECT_FALSE(boss.blockedLeft);
    EXPECT_FALSE(boss.blockedRight);
    EXPECT_TRUE(boss.onGround);
    EXPECT_EQ(boss.x, 65);
    EXPECT_EQ(boss.y, 64);
}

TEST(BossTest, BombsRollingIntoTheZoneBesideItsFeetMakeItJumpNextUpdate) {
    struct Case {
        const char* name;
        // The boss stands 128 tall on the floor at 192; a bomb at y 64 has its box end at 128,
        // level with the lower half's top, and a bomb at x 176 ends its box at 224, just touching
        // the zone.
        int bombX, bombY, bombVx; // the boss stands at (320, 64); bomb box is (x + 16, y, 32, 64)
        bool grounded;
        bool jumps;
    };
    const Case cases[] = {
        {"from the left", 200, 128, 10, true, true},
        {"from the left, only touching", 176, 128, 10, true, false},
        {"from the left, at head height", 200, 64, 10, true, false},
        {"from the left, one pixel low enough", 200, 65, 10, true, true},
        {"from the left, in the air", 200, 128, 10, false, false},
        {"from the right", 400, 128, -10, true, true},
        {"standing still counts as from the right", 400, 128, 0, true, true},
        {"flying away to the right", 400, 128, 10, true, false},
        {"flying away to the left", 200, 128, -10, true, false},
    };
    for (const Case& c : cases) {
        EnemyStage stage(kArena);
        Boss boss;
        Stand(stage, boss, 320, Boss::ThrowBombs);
        boss.phaseTimer = 40;
        boss.onGround = c.grounded;
        Bomb bomb;
        bomb.x = c.bombX;
        bomb.y = c.bombY;
        bomb.vx = c.bombVx;
        boss.OnBombAttack(bomb);
        EXPECT_EQ(boss.phase, c.jumps ? Boss::Jump : Boss::ThrowBombs) << c.name;
        // A qualifying bomb switches to the jump phase at once with timer 60; otherwise the throw
        // phase keeps its timer of 40.
        EXPECT_EQ(boss.phaseTimer, c.jumps ? 60 : 40) << c.name;
        if (!c.jumps) continue;
        Player hero;
        hero.x = 320;
        Frame(boss, hero);
        EXPECT_EQ(boss.vy, -14) << c.name;
        // The next frame jumps at vy -14 with sound 3, and no bomb is thrown because the throw
        // phase was replaced.
        EXPECT_EQ(stage.log, std::vector<std::string>{"sound 3"}) << c.name; // the throw is cut short
    }
}

TEST(BossTest, DamageFillsTheBarAndHeavyHitsMakeItInvincibleWithTheSilentSound) {
    struct Case {
        const char* name;
        std::vector<int> hits;
        int hp, bar, invincible, disappear;
    };
    // A single hit of 30 or more makes the boss invincible for 90 frames, 29 does not; lighter
    // hits still fill the bar, and any hit while invincible is ignored.
    const Case cases[] = {
        {"bomb", {60}, 540, 60, 90, 0},
        {"hard bomb", {30}, 570, 30, 90, 0},
        {"ignored while invincible", {60, 60, 2}, 540, 60, 90, 0},
        {"ketchup balls", {2, 2, 2}, 594, 6, 0, 0},
        {"just below heavy", {29}, 571, 29, 0, 0},
    };
    // The heavy-hit slot's handle is set to 909, so its play calls can be found in the trace, and
    // is put back at the end.
    Music& heavy = GameResourse::Instance().sound[SoundSlot::BossHurt];
    const int savedHandle = heavy.handle;
    heavy.handle = 909; // a stand-in for the slot that is never loaded
    PlatformAutomation::SetTraceCapture(true);
    for (const Case& c : cases) {
        // Taking the trace first throws away lines from earlier cases.
        PlatformAutomation::TakeTrace();
        Boss boss;
        for (const int hit : c.hits)
            boss.Damage(hit);
        EXPECT_EQ(boss.hp, c.hp) << c.name;
        EXPECT_EQ(boss.damageBar, c.bar) << c.name;
        EXPECT_EQ(boss.invincibleFrames, c.invincible) << c.name;
        EXPECT_EQ(boss.disappearCounter, c.disappear) << c.name;
        int plays = 0;
        for (const std::string& line : PlatformAutomation::TakeTrace())
            plays += line.find("PlaySoundMem 909 1 1") != std::string::npos;
        EXPECT_EQ(plays, c.invincible > 0 ? 1 : 0) << c.name;
    }
    PlatformAutomation::SetTraceCapture(false);
    heavy.handle = savedHandle;
}

TEST(BossTest, TheKillingHitSetsHitPointsToZeroAndKeepsTheWholeDamageOnTheBar) {
    // Whatever the overkill, hp stops at 0 and the bar holds the whole hit: 20 hp hit by 1000
    // leaves a bar of 1000.
    const std::pair<int, int> hits[] = {{20, 60}, {20, 30}, {2, 2}, {1, 1}, {20, 1000}};
    for (const auto& [hp, damage] : hits) {
        Boss boss;
        boss.hp = hp;
        boss.Damage(damage);
        EXPECT_EQ(boss.hp, 0);
        EXPECT_EQ(boss.damageBar, damage);
        EXPECT_TRUE(boss.IsDisappearing());
    }
}

TEST(BossTest, InvincibilityLastsNinetyAwakeUpdates) {
    EnemyStage stage(kArena);
    Boss boss;
    Stand(stage, boss, 320, Boss::Jump);
    boss.Damage(60);
    // After 89 updates it is still invincible and the hit of 2 is ignored; the 90th update ends
    // it, so the next hit takes 540 to 538.
    for (int k = 0; k < 89; ++k)
        boss.Update();
    boss.Damage(2);
    EXPECT_EQ(boss.hp, 540);
    boss.Update();
    boss.Damage(2);
    EXPECT_EQ(boss.hp, 538);
}

TEST(BossTest, TheBarDrainsATenthPlusOneEachUpdate) {
    // Neither wired nor awake: the bar drains for a sleeping boss too.
    Boss boss;
    boss.Damage(60);
    int updates = 0;
    int previous = boss.damageBar;
    while (boss.damageBar > 0) {
        boss.Update();
        ++updates;
        // Each update removes a tenth plus one: 60 goes to 53, 47, 42 and on down to 1 and 0,
        // which takes 23 updates.
        EXPECT_EQ(boss.damageBar, std::max(0, previous - (previous / 10 + 1)));
        previous = boss.damageBar;
    }
    EXPECT_EQ(updates, 23);
    EXPECT_EQ(boss.damageBar, 0);
}

TEST(BossTest, DyingCountsUpInPlaceWithoutAnItem) {
    EnemyStage stage(kArena);
    Boss boss;
    Wire(stage, boss);
    boss.AddHandler(&stage, &EnemyStage::AddItem);
    boss.x = 320;
    boss.y = 0; // in the air: a moving boss would fall
    boss.active = true;
    boss.hp = 10;
    // The killing hit starts the disappear counter; the 59th update after it brings the counter to
    // 60, when IsDead turns true.
    boss.Damage(60);
    SRand(5);
    for (int k = 0; k < 58; ++k)
        boss.Update();
    EXPECT_FALSE(boss.IsDead());
    boss.Update();
    EXPECT_TRUE(boss.IsDead());
    EXPECT_EQ(boss.disappearCounter, 60);
    // Dying, it does not fall even though it is in the air and awake.
    EXPECT_EQ(boss.y, 0);
    EXPECT_EQ(boss.damageBar, 0);
    // An item handler is wired, yet the boss leaves no item.
    EXPECT_TRUE(stage.items.empty());
    // The first number after dying matches the first one after reseeding with 5, so the boss drew
    // no random numbers while dying.
    const int next = GetRand(1 << 30);
    SRand(5);
    EXPECT_EQ(next, GetRand(1 << 30));
}

} // namespace
