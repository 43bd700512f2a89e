// Rectangles, point distances and the handler convention of units.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Bomb.h"
#include "GameResourse.h"
#include "ItemBase.h"
#include "Rectangle.h"
#include "UnitBase.h"

namespace {

struct IntersectCase {
    Rectangle_t a;
    Rectangle_t b;
    bool aWithB;
    bool bWithA;
};

TEST(RectangleTest, IntersectWithFollowsHalfOpenAreasAndTheTieRule) {
    const IntersectCase cases[] = {
        // side by side, touching along an edge
        {{0, 0, 32, 64}, {32, 0, 32, 64}, false, false},
        // one pixel of overlap
        {{0, 0, 32, 64}, {31, 0, 32, 64}, true, true},
        // stacked, touching
        {{0, 0, 64, 64}, {0, 64, 64, 64}, false, false},
        // touching only at a corner
        {{0, 0, 64, 64}, {64, 64, 64, 64}, false, false},
        // one inside the other
        {{0, 0, 64, 64}, {10, 10, 8, 8}, true, true},
        // apart on one axis only
        {{0, 0, 64, 64}, {10, 100, 8, 8}, false, false},
        // negative positions
        {{-70, -70, 64, 64}, {-10, -10, 8, 8}, true, true},
        // the zero rectangle: on a tie only the tested rectangle's own extent counts
        {{0, 0, 64, 64}, {0, 0, 0, 0}, true, false},
        // the zero rectangle elsewhere than the origin corner meets nothing
        {{10, 10, 64, 64}, {0, 0, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "a=(" << c.a.x << "," << c.a.y << "," << c.a.w << "," << c.a.h << ") b=(" << c.b.x
                     << "," << c.b.y << "," << c.b.w << "," << c.b.h << ")");
        EXPECT_EQ(c.a.IntersectWith(c.b), c.aWithB);
        EXPECT_EQ(c.b.IntersectWith(c.a), c.bWithA);
    }
}

TEST(RectangleTest, IntersectWithNearTheIntegerLimitsHasNoOverflow) {
    const Rectangle_t far(2147483600, 0, 100, 10);
    EXPECT_TRUE(far.IntersectWith(Rectangle_t(2147483640, 0, 5, 5)));
    EXPECT_FALSE(Rectangle_t(2147483640, 0, 5, 5).IntersectWith(Rectangle_t(0, 0, 10, 10)));
}

TEST(RectangleTest, CenterPositionTruncatesHalvesTowardZero) {
    int cx = 0, cy = 0;
    Rectangle_t(10, 20, 33, 65).GetCenterPosition(&cx, &cy);
    EXPECT_EQ(cx, 26);
    EXPECT_EQ(cy, 52);
    Rectangle_t(-10, -20, -5, -3).GetCenterPosition(&cx, &cy);
    EXPECT_EQ(cx, -12);
    EXPECT_EQ(cy, -21);
}

TEST(PointsDistanceTest, DistancesOfPoints) {
    EXPECT_FLOAT_EQ(GetPointsDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(GetPointsDistance(3, 4, 0, 0), 5.0f);
    EXPECT_FLOAT_EQ(GetPointsDistance(-7, 12, -7, 12), 0.0f);
    EXPECT_FLOAT_EQ(GetPointsDistance(500, 300, 460, 270), 50.0f);
    // The squared distance is a 32-bit integer: past 2^31 it wraps negative and gives no
    // number, so no radius reaches it.
    EXPECT_TRUE(std::isnan(GetPointsDistance(0, 0, 30000, 40000)));
}

// A target of any class can take a unit's events.
struct Probe {
    std::vector<std::pair<int, int>> tileQueries;
    std::vector<std::pair<UnitBase*, Music*>> sounds;
    int code = 7;

    Furniture Tile(int column, int row) {
        tileQueries.emplace_back(column, row);
        return Furniture{column * 64, row * 64, code};
    }
    void Sound(UnitBase& unit, Music& sound) { sounds.emplace_back(&unit, &sound); }
};

TEST(UnitHandlerTest, UnsetPairsCallNothingAndAnswerEmpty) {
    UnitBase unit;
    const Furniture cell = unit.OnTileGet_ThisCall(5, 9);
    EXPECT_EQ(cell.x, 0);
    EXPECT_EQ(cell.y, 0);
    EXPECT_EQ(cell.type, 0);
    Music sound;
    EXPECT_FALSE(unit.OnSoundAdd_ThisCall(sound));
}

TEST(UnitHandlerTest, RaisingCallsTheRegisteredMemberOnItsTarget) {
    Probe probe;
    UnitBase unit;
    EXPECT_TRUE(unit.AddHandlerOnTileGet(&probe, &Probe::Tile));
    EXPECT_TRUE(unit.AddHandlerOnSoundAdd(&probe, &Probe::Sound));

    const Furniture cell = unit.OnTileGet_ThisCall(-2, 3);
    EXPECT_EQ(cell.x, -128);
    EXPECT_EQ(cell.y, 192);
    EXPECT_EQ(cell.type, 7);
    ASSERT_EQ(probe.tileQueries.size(), 1u);
    EXPECT_EQ(probe.tileQueries[0], std::make_pair(-2, 3));

    Music& explosion = GameResourse::Instance().sound[4];
    EXPECT_TRUE(unit.OnSoundAdd_ThisCall(explosion));
    ASSERT_EQ(probe.sounds.size(), 1u);
    EXPECT_EQ(probe.sounds[0].first, &unit); // the unit itself comes first
    EXPECT_EQ(probe.sounds[0].second, &explosion);
}

TEST(UnitHandlerTest, RegisteringAgainReplacesAndCopiesKeepThePairs) {
    Probe first, second;
    Bomb bomb;
    bomb.AddHandlerOnTileGet(&first, &Probe::Tile);
    bomb.AddHandlerOnTileGet(&second, &Probe::Tile);
    second.code = 3;

    Bomb copy = bomb; // how a prototype enters a pool slot
    EXPECT_EQ(copy.OnTileGet_ThisCall(1, 1).type, 3);
    EXPECT_TRUE(first.tileQueries.empty());
    EXPECT_EQ(second.tileQueries.size(), 1u);

    Bomb assigned;
    assigned = bomb;
    EXPECT_EQ(assigned.OnTileGet_ThisCall(2, 2).type, 3);
    EXPECT_EQ(second.tileQueries.size(), 2u);
}

TEST(UnitHandlerTest, ANullMemberFunctionLeavesThePairUnset) {
    Probe probe;
    UnitBase unit;
    unit.AddHandlerOnTileGet(&probe, &Probe::Tile);
    unit.AddHandlerOnTileGet<Probe>(&probe, nullptr);
    EXPECT_EQ(unit.OnTileGet_ThisCall(1, 1).type, 0);
    EXPECT_TRUE(probe.tileQueries.empty());
}

TEST(UnitHandlerTest, GetXByKind) {
    Bomb bomb;
    bomb.x = 321;
    KetchapBall ball;
    ball.x = 50;
    ItemBase item;
    const UnitBase* units[] = {&bomb, &ball, &item};
    EXPECT_EQ(units[0]->GetX(), 321);
    EXPECT_EQ(units[1]->GetX(), -1);
    EXPECT_EQ(units[2]->GetX(), -1);
    EXPECT_EQ(UnitBase().GetX(), -1);
}

} // namespace
