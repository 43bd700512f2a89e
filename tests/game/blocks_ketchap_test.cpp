// Ketchup balls: sticking, sliding, landing and floor contacts.
#include <gtest/gtest.h>

#include "Bomb.h"
#include "blocks_fixture.h"

namespace {

using blocks::ProbeStage;

TEST(KetchapBallTest, DefaultsAndRectangle) {
    KetchapBall ball;
    EXPECT_EQ(ball.radius, 8);
    EXPECT_EQ(ball.floorCount, 0);
    EXPECT_FALSE(ball.stuck);
    EXPECT_FALSE(ball.inUse);
    EXPECT_TRUE(ball.GetAttackable());
    EXPECT_FALSE(ball.IsDead());
    ball.x = 100;
    ball.y = 200;
    const Rectangle_t r = ball.GetRectangle();
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 200);
    EXPECT_EQ(r.w, 16);
    EXPECT_EQ(r.h, 16);
}

TEST(KetchapBallTest, ShotArcsThenSticksFlushToAWallSlidesAndLands) {
    ProbeStage stage({"...2", "...2", "...2", "2222"});
    KetchapBall ball;
    stage.Bind(ball);
    ball.x = 150;
    ball.y = 10;
    ball.vx = 8;
    ball.vy = -3;

    // Rises 2, then 1, holds, and meets the wall in the fourth update.
    const int arcY[] = {8, 7, 7};
    for (const int y : arcY) {
        ball.Update();
        EXPECT_EQ(ball.y, y);
    }
    ball.Update();
    EXPECT_EQ(ball.x, 176); // flush against the wall's left side at 192
    EXPECT_EQ(ball.y, 7);
    EXPECT_TRUE(ball.stuck);
    EXPECT_EQ(ball.vx, 0);
    EXPECT_TRUE(ball.GetAttackable());

    // Slides down at 1, 2, then 3 pixels an update and may harm until it lands.
    int lastY = ball.y;
    int step = 0;
    while (ball.floorCount == 0) {
        ball.Update();
        ++step;
        ASSERT_LT(step, 100);
        const int fall = ball.y - lastY;
        if (ball.floorCount == 0) {
            EXPECT_EQ(fall, std::min(step, 3)) << "update " << step;
            EXPECT_TRUE(ball.GetAttackable());
        }
        lastY = ball.y;
    }
    EXPECT_EQ(ball.x, 176);
    EXPECT_EQ(ball.y, 176); // resting on the floor at 192
    EXPECT_FALSE(ball.GetAttackable());
    EXPECT_FALSE(ball.IsDead());
}

TEST(KetchapBallTest, ARestingBallDiesOnItsSixteenthFloorContact) {
    ProbeStage stage({"..", "22"});
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        KetchapBall ball;
        stage.Bind(ball);
        ball.x = 20;
        ball.y = 40;
        if (disabled) ball.Disable();
        int updatesOnFloor = 0;
        int updates = 0;
        while (!ball.IsDead()) {
            ball.Update();
            ASSERT_LT(++updates, 100);
            if (ball.y == 48) ++updatesOnFloor;
        }
        // Every update on the floor pulls it one pixel in and counts a contact.
        EXPECT_EQ(updatesOnFloor, disabled ? 15 : 16);
        EXPECT_EQ(ball.floorCount, 16);
    }
}

TEST(KetchapBallTest, DisableStopsTheBallWhichThenDropsAtMostThree) {
    KetchapBall ball; // no tile pair: open space
    ball.x = 300;
    ball.y = 300;
    ball.vx = 8;
    ball.vy = -3;
    ball.Update();
    ball.Disable();
    EXPECT_FALSE(ball.GetAttackable());
    EXPECT_TRUE(ball.stuck);
    const int x = ball.x;
    int y = ball.y;
    const int falls[] = {1, 2, 3, 3, 3};
    for (const int fall : falls) {
        ball.Update();
        EXPECT_EQ(ball.x, x);
        EXPECT_EQ(ball.y - y, fall);
        y = ball.y;
    }
    EXPECT_FALSE(ball.IsDead());
}

TEST(KetchapBallTest, LandsOnALeftHalfTileOnlyOverItsLeftHalf) {
    // Column 2, row 2 is code 5: solid over x 128 to 159.
    struct Case {
        int x;
        bool lands;
    };
    const Case cases[] = {{150, true}, {120, true}, {159, true}, {160, false}, {176, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ProbeStage stage({"....", "....", "..5.", "...."});
        KetchapBall ball;
        stage.Bind(ball);
        ball.x = c.x;
        for (int k = 0; k < 30; ++k)
            ball.Update();
        if (c.lands) {
            EXPECT_EQ(ball.y, 112);
            EXPECT_GT(ball.floorCount, 0);
        } else {
            EXPECT_GT(ball.y, 256); // through the map's bottom, which reads as code 1
            EXPECT_EQ(ball.floorCount, 0);
        }
    }
}

TEST(KetchapBallTest, TheFirstCountingTileDecides) {
    // Moving down into two solid rows at once: the upper cell, visited first, decides.
    ProbeStage stage({".2", ".2"});
    KetchapBall ball;
    stage.Bind(ball);
    ball.x = 64;
    ball.y = 50;
    ball.vy = 11;
    ball.Update();
    EXPECT_EQ(ball.y, -16);
    EXPECT_EQ(ball.floorCount, 1);
}

TEST(KetchapBallTest, ACeilingStopsItWithoutAFloorContact) {
    ProbeStage stage({"2", "."});
    KetchapBall ball;
    stage.Bind(ball);
    ball.y = 66;
    ball.vy = -4;
    ball.Update(); // vy -3: the square would reach 63, inside the ceiling
    EXPECT_EQ(ball.y, 64);
    EXPECT_TRUE(ball.stuck);
    EXPECT_EQ(ball.floorCount, 0);
    EXPECT_TRUE(ball.GetAttackable());
}

} // namespace
