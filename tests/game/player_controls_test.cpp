// The hero's frame: the attack key's short and long presses, the throw table, jumping,
// walking, falling, damage with invincibility, and what a dead hero still does.
#include <climits>

#include "DxLib.h"
#include "player_fixture.h"

namespace {

using hero::HeroProbe;
using hero::HeroTest;

// Open air over a floor at y 320: a hero at y 256 stands on it.
const std::vector<std::string> kGround = {
    "........", "........", "........", "........", "........", "22222222",
};

// A hero on the floor, after the one frame that lands him (onGround comes from the last frame).
class HeroControlsTest : public HeroTest {
protected:
    // Places the hero on kGround's floor at the given x and runs one frame so onGround is set.
    // Clearing the harness trace afterwards keeps that landing frame out of what the test reads
    // later.
    void Settle(Player& hero, HeroProbe& probe, int x = 128) {
        probe.Wire(hero);
        hero.x = x;
        hero.y = 256;
        Frame(hero);
        ASSERT_TRUE(hero.onGround);
        ASSERT_EQ(hero.y, 256);
        harness.ClearTrace();
    }
};

TEST_F(HeroControlsTest, StartsWithTheTableValuesAndUnsetHandlers) {
    Player hero;
    EXPECT_EQ(hero.hp, 5);
    EXPECT_EQ(hero.maxHp, 5);
    EXPECT_EQ(hero.bombCount, 10);
    EXPECT_EQ(hero.maxBombCount, 10);
    EXPECT_EQ(hero.ketchapAmount, 600);
    EXPECT_EQ(hero.maxKetchapAmount, 600);
    EXPECT_EQ(hero.x, 64);
    EXPECT_EQ(hero.y, 6272);
    EXPECT_EQ(hero.direction, 1);
    EXPECT_FALSE(hero.onGround);
    EXPECT_FALSE(hero.unlimited);
    EXPECT_FALSE(hero.IsKetchap());
    EXPECT_FALSE(hero.IsDead());
    EXPECT_TRUE(hero.bombPrototype.harmsEnemies);
    EXPECT_EQ(hero.ketchapPrototype.radius, 8);
    // prevY starts at 0: before any update the step is y itself.
    EXPECT_EQ(hero.GetDletaY(), 6272);
    EXPECT_EQ(hero.GetX(), 64);
    const Rectangle_t box = hero.GetRectangle();
    // The box is narrower than the 64-pixel frame: x + 16 = 80, 32 wide and 64 tall, starting at
    // y.
    EXPECT_EQ(box.x, 80);
    EXPECT_EQ(box.y, 6272);
    EXPECT_EQ(box.w, 32);
    EXPECT_EQ(box.h, 64);
    // With no handler added, each _ThisCall helper returns false.
    EXPECT_FALSE(hero.OnBombAdd_ThisCall(hero.bombPrototype));
    EXPECT_FALSE(hero.OnKetchapAdd_ThisCall(hero.ketchapPrototype));
    EXPECT_FALSE(hero.OnBossActivate_ThisCall());
    hero.hp = 0;
    EXPECT_TRUE(hero.IsDead());
}

TEST_F(HeroControlsTest, AttackKeyByHoldLengthThrowsOnReleaseOrFires) {
    struct Case {
        int held;
        int bombs;
        int balls;
    };
    // Under 10 held frames, the release throws one bomb. From the tenth held frame, one ball
    // leaves per frame (14 frames give 5), and the release then throws nothing.
    const Case cases[] = {{1, 1, 0}, {5, 1, 0}, {9, 1, 0}, {10, 0, 1}, {14, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.held));
        HeroProbe probe(kGround);
        Player hero;
        Settle(hero, probe);
        for (int f = 1; f <= c.held; ++f) {
            Frame(hero, {KEY_INPUT_Z});
            // Nothing is thrown while Z is down; a bomb waits for the release.
            ASSERT_TRUE(probe.bombs.empty()) << "held frame " << f;
        }
        Frame(hero);
        EXPECT_EQ(probe.bombs.size(), static_cast<size_t>(c.bombs));
        EXPECT_EQ(probe.balls.size(), static_cast<size_t>(c.balls));
        EXPECT_EQ(hero.bombCount, 10 - c.bombs);
        EXPECT_EQ(hero.ketchapAmount, 600 - c.balls);
        EXPECT_EQ(hero.attackHoldFrames, 0);
        EXPECT_FALSE(hero.IsKetchap());
        // Thrown: the pose for 16 frames, lowered once in the same update; the throw sound is panned.
        EXPECT_EQ(hero.throwFrames, c.bombs == 1 ? 15 : 0);
        EXPECT_EQ(probe.soundSlots, c.bombs == 1 ? std::vector<int>{6} : std::vector<int>{});
        // Sound 17 starts once when firing begins and stops on the release; a plain throw neither
        // starts nor stops it.
        EXPECT_EQ(DirectPlays(17, true), c.bombs == 1 ? 0 : 1);
        EXPECT_EQ(Stops(17), c.bombs == 1 ? 0 : 1);
        if (c.bombs == 1) {
            const Bomb& bomb = probe.bombs[0];
            // The bomb starts at the hero's own position.
            EXPECT_EQ(bomb.x, 128);
            EXPECT_EQ(bomb.y, 256);
            EXPECT_TRUE(bomb.harmsEnemies);
        }
        // Idle again: further frames without the key throw nothing more.
        Frames(hero, 3);
        EXPECT_EQ(probe.bombs.size(), static_cast<size_t>(c.bombs));
    }
}

TEST_F(HeroControlsTest, CannonFiresFromTheTenthHeldFrameAndStartsItsLoopOnce) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    for (int f = 1; f <= 13; ++f) {
        Frame(hero, {KEY_INPUT_Z});
        SCOPED_TRACE("frame " + std::to_string(f));
        // From held frame 10 onward, frame f has given f - 9 balls, and sound 17 has started
        // exactly once.
        EXPECT_EQ(probe.balls.size(), static_cast<size_t>(f < 10 ? 0 : f - 9));
        EXPECT_EQ(hero.ketchapAmount, 600 - (f < 10 ? 0 : f - 9));
        EXPECT_EQ(hero.IsKetchap(), f >= 10);
        EXPECT_EQ(DirectPlays(17, true), f < 10 ? 0 : 1);
    }
    EXPECT_EQ(Stops(17), 0);
    Frame(hero);
    EXPECT_EQ(Stops(17), 1);
    EXPECT_FALSE(hero.IsKetchap());
    EXPECT_EQ(probe.balls.size(), 4u);
    EXPECT_TRUE(probe.bombs.empty());
    // A second hold starts the loop again.
    Frames(hero, 10, {KEY_INPUT_Z});
    // The count runs since Settle, so 2 means this hold started the loop anew.
    EXPECT_EQ(DirectPlays(17, true), 2);
}

TEST_F(HeroControlsTest, BallsLeaveFromTheSideFacedAtMidHeight) {
    struct Case {
        int direction;
        int x;
        int vx;
    };
    // Facing right, the ball starts at x + 64; facing left, at x - 8. Either way it starts at y +
    // 32, halfway down the 64-pixel box, and rises at -3.
    const Case cases[] = {{1, 128 + 64, 8}, {0, 128 - 8, -8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        HeroProbe probe(kGround);
        Player hero;
        Settle(hero, probe);
        hero.direction = c.direction;
        Frames(hero, 10, {KEY_INPUT_Z});
        ASSERT_EQ(probe.balls.size(), 1u);
        const KetchapBall& ball = probe.balls[0];
        EXPECT_EQ(ball.x, c.x);
        EXPECT_EQ(ball.y, 256 + 32);
        EXPECT_EQ(ball.vx, c.vx);
        EXPECT_EQ(ball.vy, -3);
        EXPECT_EQ(ball.radius, 8);
    }
}

TEST_F(HeroControlsTest, EmptyStocksStopThrowingButNotTheFiringPose) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    hero.bombCount = 0;
    hero.ketchapAmount = 0;
    // One held frame and a release with no bombs give no bomb, no sound and no throw pose.
    Frame(hero, {KEY_INPUT_Z});
    Frame(hero);
    EXPECT_TRUE(probe.bombs.empty());
    EXPECT_TRUE(probe.soundSlots.empty());
    EXPECT_EQ(hero.throwFrames, 0);
    EXPECT_EQ(hero.bombCount, 0);

    // Twelve more held frames pass the tenth, so the firing pose and its loop sound still start,
    // but no ball leaves and the amount stays 0.
    Frames(hero, 12, {KEY_INPUT_Z});
    EXPECT_TRUE(probe.balls.empty());
    EXPECT_EQ(hero.ketchapAmount, 0);
    EXPECT_TRUE(hero.IsKetchap());
    EXPECT_EQ(DirectPlays(17, true), 1);
    Frame(hero);
    EXPECT_FALSE(hero.IsKetchap());
    EXPECT_EQ(Stops(17), 1);
}

TEST_F(HeroControlsTest, UnlimitedThrowsAndFiresPastEmptyStocks) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    hero.unlimited = true;
    hero.bombCount = 0;
    hero.ketchapAmount = 0;
    Frame(hero, {KEY_INPUT_Z});
    Frame(hero);
    EXPECT_EQ(probe.bombs.size(), 1u);
    // Unlimited skips the empty-stock check but still spends, so the counts go below zero: one
    // bomb gives -1, and held frames 10 and 11 give -2.
    EXPECT_EQ(hero.bombCount, -1);
    Frames(hero, 11, {KEY_INPUT_Z});
    EXPECT_EQ(probe.balls.size(), 2u);
    EXPECT_EQ(hero.ketchapAmount, -2);
}

TEST_F(HeroControlsTest, ThrowTableFirstMatchingRowWins) {
    struct Case {
        const char* name;
        bool inAir;
        int direction;
        std::vector<int> held; // in the release frame
        int vx;
        int vy;
        bool gravity;
    };
    // In the air, Down beats Up. On the ground, Down is ignored, so Up still lobs at -18. With
    // neither key, the bomb rolls at 10 toward the facing held before the release frame.
    const Case cases[] = {
        {"roll right", false, 1, {}, 10, 0, false},
        {"roll left", false, 0, {}, -10, 0, false},
        // Walking is read after the attack key: the roll keeps the old facing.
        {"roll right, turning left", false, 1, {KEY_INPUT_LEFT}, 10, 0, false},
        {"roll left, turning right", false, 0, {KEY_INPUT_RIGHT}, -10, 0, false},
        {"up on the ground", false, 1, {KEY_INPUT_UP}, 0, -18, true},
        {"down on the ground rolls", false, 1, {KEY_INPUT_DOWN}, 10, 0, false},
        {"down and up on the ground", false, 0, {KEY_INPUT_DOWN, KEY_INPUT_UP}, 0, -18, true},
        {"down in the air", true, 1, {KEY_INPUT_DOWN}, 0, 12, true},
        {"down and up in the air", true, 1, {KEY_INPUT_DOWN, KEY_INPUT_UP}, 0, 12, true},
        {"up in the air", true, 0, {KEY_INPUT_UP}, 0, -18, true},
        {"nothing in the air", true, 0, {}, -10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroProbe probe(kGround);
        Player hero;
        probe.Wire(hero);
        hero.x = 128;
        // At y 0 over kGround the hero is still falling in all three frames; at y 256 he stays on
        // the floor.
        hero.y = c.inAir ? 0 : 256;
        hero.direction = c.direction;
        Frame(hero);
        ASSERT_EQ(hero.onGround, !c.inAir);
        Frame(hero, {KEY_INPUT_Z});
        const int throwX = hero.x;
        const int throwY = hero.y;
        Frame(hero, c.held);
        ASSERT_EQ(probe.bombs.size(), 1u);
        const Bomb& bomb = probe.bombs[0];
        EXPECT_EQ(bomb.vx, c.vx);
        EXPECT_EQ(bomb.vy, c.vy);
        EXPECT_EQ(bomb.gravity, c.gravity);
        // The bomb starts where the hero stood before the release frame, so the attack key is
        // handled before he moves in that frame.
        EXPECT_EQ(bomb.x, throwX);
        EXPECT_EQ(bomb.y, throwY);
    }
}

TEST_F(HeroControlsTest, JumpFromTheGroundRises153PixelsWithAnUnpannedSound) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    Frame(hero, {KEY_INPUT_X});
    // The jump speed -18 becomes -17 with this frame's gravity, and the whole rise is 17 + 16 +
    // ... + 1 = 153.
    EXPECT_EQ(hero.GetDletaY(), -17);
    EXPECT_EQ(DirectPlays(3, false), 1);
    // The jump sound is played directly and does not go to the sound handler.
    EXPECT_TRUE(probe.soundSlots.empty());
    int top = hero.y;
    // Holding the key does not jump again on landing: only a fresh press counts.
    for (int f = 0; f < 60; ++f) {
        Frame(hero, {KEY_INPUT_X});
        top = std::min(top, hero.y);
    }
    EXPECT_EQ(256 - top, 153);
    EXPECT_EQ(hero.y, 256);
    EXPECT_TRUE(hero.onGround);
    EXPECT_EQ(DirectPlays(3, false), 1);
}

TEST_F(HeroControlsTest, JumpNeedsTheGroundOfThePreviousFrame) {
    HeroProbe probe(kGround);
    Player hero;
    probe.Wire(hero);
    hero.x = 128;
    hero.y = 256; // on the floor, but no frame has found it yet
    // A newly placed hero has onGround false, and the jump reads that flag from the last frame, so
    // this first frame cannot jump.
    Frame(hero, {KEY_INPUT_X});
    EXPECT_EQ(hero.y, 256);
    EXPECT_EQ(DirectPlays(3, false), 0);

    // Walking off a ledge: the first frame in the air cannot jump.
    HeroProbe ledge({"....", "....", "2...", "2...", "2222"});
    Player walker;
    ledge.Wire(walker);
    walker.x = 20;
    walker.y = 64;
    walker.vx = 4;
    Frame(walker, {KEY_INPUT_RIGHT});
    while (walker.onGround)
        Frame(walker, {KEY_INPUT_RIGHT});
    const int y = walker.y;
    // The frame that left the ledge cleared onGround, so this press finds no ground and the fall
    // goes on.
    Frame(walker, {KEY_INPUT_X});
    EXPECT_GT(walker.y, y);
    EXPECT_EQ(DirectPlays(3, false), 0);
}

TEST_F(HeroControlsTest, WalkingAcceleratesToFourAndSlowsByOne) {
    struct Case {
        const char* name;
        int startVx;
        std::vector<int> held;
        std::vector<int> speeds; // vx after each frame
        int direction;
    };
    // Each held frame moves vx one step toward 4 or -4, and each free frame one step toward 0.
    // With both keys held, Left wins. Left sets direction 0 at once while vx is still positive,
    // whereas friction leaves direction alone.
    const Case cases[] = {
        {"right from rest", 0, {KEY_INPUT_RIGHT}, {1, 2, 3, 4, 4, 4}, 1},
        {"left from rest", 0, {KEY_INPUT_LEFT}, {-1, -2, -3, -4, -4}, 0},
        {"both keys walk left", 0, {KEY_INPUT_LEFT, KEY_INPUT_RIGHT}, {-1, -2}, 0},
        {"friction from right", 4, {}, {3, 2, 1, 0, 0}, 1},
        {"friction from left", -3, {}, {-2, -1, 0, 0}, 1},
        {"turning", 4, {KEY_INPUT_LEFT}, {3, 2, 1, 0, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroProbe probe({"..........", "2222222222"});
        Player hero;
        probe.Wire(hero);
        hero.x = 256;
        hero.y = 0;
        hero.vx = c.startVx;
        for (size_t f = 0; f < c.speeds.size(); ++f) {
            const int x = hero.x;
            Frame(hero, c.held);
            EXPECT_EQ(hero.vx, c.speeds[f]) << "frame " << f + 1;
            // x moves by the speed already changed in the same frame.
            EXPECT_EQ(hero.x - x, c.speeds[f]) << "frame " << f + 1;
        }
        EXPECT_EQ(hero.direction, c.direction);
    }
}

TEST_F(HeroControlsTest, WalkCounterRunsWhileMovingAndTheThrowPoseHoldsIt) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe, 64);
    Frames(hero, 5, {KEY_INPUT_RIGHT});
    EXPECT_EQ(hero.walkFrames, 5);
    // Throw while walking: the pose counts down and the walk counter waits.
    Frame(hero, {KEY_INPUT_RIGHT, KEY_INPUT_Z});
    // The frame holding Z still walks, so the counter reaches 6.
    EXPECT_EQ(hero.walkFrames, 6);
    Frame(hero, {KEY_INPUT_RIGHT});
    EXPECT_EQ(hero.throwFrames, 15);
    Frames(hero, 15, {KEY_INPUT_RIGHT});
    EXPECT_EQ(hero.throwFrames, 0);
    // Over the release frame and these 15, the walk counter stays at 6 although the hero keeps
    // walking.
    EXPECT_EQ(hero.walkFrames, 6);
    Frame(hero);
    EXPECT_EQ(hero.walkFrames, 7);
    Frames(hero, 4);
    EXPECT_EQ(hero.vx, 0);
    // Friction took vx from 4 to 3 in the frame before, then 2, 1, 0, 0; once vx is 0 the counter
    // resets.
    EXPECT_EQ(hero.walkFrames, 0);
}

TEST_F(HeroControlsTest, FallingSpeedsUpToTwelve) {
    HeroProbe probe(std::vector<std::string>(40, "...."));
    Player hero;
    probe.Wire(hero);
    hero.x = 64;
    hero.y = 0;
    for (int f = 1; f <= 15; ++f) {
        Frame(hero);
        // Gravity adds 1 per frame up to 12, so the step equals the frame number until frame 12.
        EXPECT_EQ(hero.GetDletaY(), std::min(f, 12)) << "frame " << f;
        EXPECT_FALSE(hero.onGround);
    }
}

TEST_F(HeroControlsTest, HitsAreIgnoredFor180Updates) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    hero.Damage(1);
    EXPECT_EQ(hero.hp, 4);
    // One hit takes 1 hp, sends sound 7 to the handler and starts 180 frames of invincibility, so
    // the second hit changes nothing.
    EXPECT_EQ(hero.invincibleFrames, 180);
    EXPECT_EQ(probe.soundSlots, std::vector<int>{7});
    hero.Damage(1);
    EXPECT_EQ(hero.hp, 4);
    EXPECT_EQ(probe.soundSlots.size(), 1u);
    // Updates 1 to 179 leave the counter above 0, so every hit in the loop is ignored; update 180
    // brings it to 0.
    for (int f = 1; f < 180; ++f) {
        Frame(hero);
        ASSERT_GT(hero.invincibleFrames, 0) << "update " << f;
        hero.Damage(1);
    }
    EXPECT_EQ(hero.hp, 4);
    Frame(hero);
    EXPECT_EQ(hero.invincibleFrames, 0);
    hero.Damage(3);
    // Outside invincibility, a hit of 3 takes all 3, from 4 to 1.
    EXPECT_EQ(hero.hp, 1);
    EXPECT_EQ(probe.soundSlots, (std::vector<int>{7, 7}));
}

TEST_F(HeroControlsTest, DeadHeroReadsNoKeysButStillFalls) {
    HeroProbe probe(std::vector<std::string>(10, "......"));
    Player hero;
    probe.Wire(hero);
    hero.x = 64;
    hero.y = 0;
    hero.hp = 0;
    hero.vx = 3;
    hero.invincibleFrames = 7;
    hero.attackHoldFrames = 4;
    // With hp 0 the keys are not read: Left does not turn him, and the hold and invincibility
    // counters stay as set. Gravity and movement go on, so x gains 3 a frame and y gains 1 + 2 +
    // 3.
    Frames(hero, 3, {KEY_INPUT_Z, KEY_INPUT_LEFT});
    EXPECT_EQ(hero.vx, 3); // no friction either
    EXPECT_EQ(hero.x, 64 + 9);
    EXPECT_EQ(hero.y, 1 + 2 + 3);
    EXPECT_EQ(hero.invincibleFrames, 7);
    EXPECT_EQ(hero.attackHoldFrames, 4);
    EXPECT_EQ(hero.direction, 1);
    // The walk counter still runs because vx is not 0.
    EXPECT_EQ(hero.walkFrames, 3);
    Frame(hero); // the key's release is not seen either
    EXPECT_TRUE(probe.bombs.empty());
}

TEST_F(HeroControlsTest, AmmunitionIsSpentEvenWithNobodyToTakeIt) {
    HeroProbe probe(kGround);
    Player hero;
    // Only the tile handler is added, so the bomb and balls have nowhere to go.
    hero.AddHandlerOnTileGet(&probe.map, &Map::GetMapChip);
    hero.x = 128;
    hero.y = 256;
    Frame(hero);
    Frame(hero, {KEY_INPUT_Z});
    Frame(hero);
    EXPECT_EQ(hero.bombCount, 9);
    EXPECT_EQ(hero.throwFrames, 15);
    Frames(hero, 11, {KEY_INPUT_Z});
    // Held frames 10 and 11 fire: 600 - 2 = 598.
    EXPECT_EQ(hero.ketchapAmount, 598);
}

TEST_F(HeroControlsTest, RecordedInputDrivesTheHeroInPlaceOfTheRealKeys) {
    HeroProbe probe(kGround);
    Player hero;
    Settle(hero, probe);
    // Z held for three frames and Right from the start (the playback ends with its last event);
    // the real Left key is not read meanwhile.
    dir.Write("rec.dat", "4\r\n0,44,1,\r\n0,205,1,\r\n3,44,0,\r\n20,205,0,\r\n");
    ASSERT_TRUE(InputManager::Instance().LoadEmulateFile("rec.dat"));
    InputManager::Instance().StartEmulate();
    // Z is down in replay frames 0 to 2 and released at 3, a short hold that throws one bomb.
    // Right, held from frame 0, makes the bomb roll at 10 facing right and brings vx to 4, while
    // the real Left is ignored. The last event is at frame 20, so after 8 frames the playback is
    // still on.
    Frames(hero, 8, {KEY_INPUT_LEFT});
    EXPECT_TRUE(InputManager::Instance().IsEmulating());
    InputManager::Instance().EndEmulate();
    ASSERT_EQ(probe.bombs.size(), 1u);
    EXPECT_EQ(probe.bombs[0].vx, 10);
    EXPECT_EQ(hero.direction, 1);
    EXPECT_EQ(hero.vx, 4);
}

TEST_F(HeroControlsTest, DestroyingTheHeroEndsTheCannonLoop) {
    { Player hero; }
    // The hero never fired, yet destroying him stops sound 17 once.
    EXPECT_EQ(Stops(17), 1);
}

} // namespace
