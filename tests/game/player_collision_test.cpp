// The hero against the tile map: the horizontal pass with the boss trigger, then the vertical
// pass that lands him or stops his head.
#include "DxLib.h"
#include "player_fixture.h"

namespace {

using hero::HeroProbe;
using hero::HeroTest;

using HeroCollisionTest = HeroTest;

TEST_F(HeroCollisionTest, WallsStopTheBoxAtTheirEdge) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x;
        int vx;
        std::vector<int> held;
        int expectX;
        int expectVx;
    };
    const std::string floor(12, '2');
    // Tiles are 64 pixels and the box spans x+16 to x+48. A step to 594 would cross the wall at
    // 640, so x stops at 592. Going left, 110 would enter the tile that ends at 128, so x stops at
    // 112. The '5' tile blocks only up to 96, which gives 80.
    const Case cases[] = {
        {"right into a wall at 640", {"..........2.", floor}, 590, 4, {KEY_INPUT_RIGHT}, 592, 0},
        {"code 1 blocks the hero", {"..........1.", floor}, 590, 4, {KEY_INPUT_RIGHT}, 592, 0},
        {"left into a full tile", {".2..........", floor}, 114, -4, {KEY_INPUT_LEFT}, 112, 0},
        {"left into a half-width tile", {".5..........", floor}, 82, -4, {KEY_INPUT_LEFT}, 80, 0},
        {"trigger cells block nothing", {"..........e.", floor}, 590, 4, {KEY_INPUT_RIGHT}, 594, 4},
        {"beyond the map is a wall",
         {"...........", std::string(11, '2')},
         656,
         4,
         {KEY_INPUT_RIGHT},
         656,
         0},
        {"standing still against a wall is left alone", {"..........2.", floor}, 593, 0, {}, 593, 0},
    };
    // Eleven columns end at 704, where the box of x 656 already ends, so the step is refused. At x
    // 593 the box overlaps the wall by one pixel, yet with vx 0 it is not pushed out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroProbe probe(c.rows);
        Player hero;
        probe.Wire(hero);
        hero.x = c.x;
        hero.y = 0;
        hero.vx = c.vx;
        Frame(hero, c.held);
        EXPECT_EQ(hero.x, c.expectX);
        EXPECT_EQ(hero.vx, c.expectVx);
        EXPECT_EQ(hero.y, 0);
        EXPECT_TRUE(hero.onGround);
    }
}

TEST_F(HeroCollisionTest, VerticalPassLandsOrStopsTheHeadWithTheNewX) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x;
        int y;
        int vx;
        int vy; // before this frame's gravity
        std::vector<int> held;
        int expectY;
        int expectVy;
        bool onGround;
    };
    // Gravity adds 1 before the move. 11 becomes 12, and 60 + 12 would sink into the floor at 128,
    // so y lands at 64. -8 becomes -7, and 63 meets the ceiling ending at 64. The 'a' tile ends at
    // 32, stopping the rise from 36 there. At the top of a jump, -1 becomes 0.
    const Case cases[] = {
        {"landing from a fall", {"....", "....", "2222"}, 64, 60, 0, 11, {}, 64, 0, true},
        {"head against a ceiling", {"2222", "....", "....", "2222"}, 64, 70, 0, -8, {}, 64, 0, false},
        {"head against a half-height tile",
         {"aaaa", "....", "....", "2222"},
         64,
         36,
         0,
         -6,
         {},
         32,
         0,
         false},
        {"the box's left edge still on the ledge", {"....", "2...", "...."}, 47, 0, 0, 0, {}, 0, 0, true},
        {"the frame's outer pixels do not stand", {"....", "2...", "...."}, 48, 0, 0, 0, {}, 1, 1, false},
        {"walked off the ledge in this frame",
         {"....", "2...", "...."},
         44,
         0,
         4,
         0,
         {KEY_INPUT_RIGHT},
         1,
         1,
         false},
        {"top of a jump", {"....", "....", "....", "2222"}, 64, 40, 0, -1, {}, 40, 0, false},
    };
    // At x 47 the box starts at 63, one pixel over the ledge tile, so he stands. At 48 it starts
    // at 64 and he falls 1. Walking from 44 at speed 4 also reaches 48 and falls, so the vertical
    // pass uses this frame's x.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroProbe probe(c.rows);
        Player hero;
        probe.Wire(hero);
        hero.x = c.x;
        hero.y = c.y;
        hero.vx = c.vx;
        hero.vy = c.vy;
        Frame(hero, c.held);
        EXPECT_EQ(hero.y, c.expectY);
        EXPECT_EQ(hero.vy, c.expectVy);
        EXPECT_EQ(hero.onGround, c.onGround);
        EXPECT_EQ(hero.GetDletaY(), c.expectY - c.y);
    }
}

TEST_F(HeroCollisionTest, TriggerCellsAreReportedPerCellEveryFrameEvenStandingStill) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x;
        int y;
        int perFrame;
    };
    // At x 64 the box lies in column 1 only. At x 40 it spans 56 to 88, over columns 0 and 1. At x
    // 48 it starts at 64, just clear of the cell in column 0.
    const Case cases[] = {
        {"inside one trigger cell", {"....", ".e..", "2222"}, 64, 64, 1},
        {"across two trigger cells", {"ee..", "2222"}, 40, 0, 2},
        {"next to a trigger cell", {"....", "e...", "2222"}, 48, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroProbe probe(c.rows);
        Player hero;
        probe.Wire(hero);
        hero.x = c.x;
        hero.y = c.y;
        // Four frames without movement show the report comes every frame, not only on entering a
        // cell.
        for (int f = 1; f <= 4; ++f) {
            const int before = probe.bossCalls;
            Frame(hero);
            EXPECT_EQ(probe.bossCalls - before, c.perFrame) << "frame " << f;
        }
        EXPECT_EQ(hero.x, c.x);
        EXPECT_EQ(hero.y, c.y);
    }
}

TEST_F(HeroCollisionTest, OnlyTheHorizontalPassReportsTriggers) {
    // Falling down a column of two trigger cells onto the floor: the horizontal box lies at the
    // y from before the frame's fall, so a cell is reported from the frame after it is entered.
    HeroProbe probe({"....", ".e..", ".e..", "2222"});
    Player hero;
    probe.Wire(hero);
    hero.x = 64;
    hero.y = 0;
    std::vector<int> calls;
    for (int f = 1; f <= 20; ++f) {
        const int before = probe.bossCalls;
        Frame(hero);
        calls.push_back(probe.bossCalls - before);
    }
    // y before each frame: 0, 1, 3, 6, ..., 55 (rows 0-1), 66, ..., 126 (rows 1-2), then 128 on the floor.
    const std::vector<int> expected = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1};
    // Frame 1 reports nothing although it ends at y 1 inside row 1, because the box it tests still
    // starts at y 0 and covers row 0 alone.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(hero.y, 128);
    EXPECT_TRUE(hero.onGround);
}

TEST_F(HeroCollisionTest, WithoutATileHandlerNothingBlocksOrTriggers) {
    Player hero;
    HeroProbe probe({"e"});
    // Only the boss handler is added, so no tile is ever seen.
    hero.AddHandler(&probe, &HeroProbe::BossActivate);
    hero.x = 0;
    hero.y = 0;
    Frames(hero, 20, {KEY_INPUT_LEFT});
    // With no ground he falls 1 + 2 + ... + 12 = 78 in twelve frames, then 12 in each of the other
    // eight.
    EXPECT_EQ(hero.y, 78 + 8 * 12);
    // With Left held, vx goes -1, -2, -3 and then stays -4 for the last 17 frames, so x = -74.
    EXPECT_EQ(hero.x, -1 - 2 - 3 - 4 * 17);
    EXPECT_FALSE(hero.onGround);
    EXPECT_EQ(probe.bossCalls, 0);
}

} // namespace
