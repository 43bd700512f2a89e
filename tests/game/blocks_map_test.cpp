// The tile map: cells, collision rectangles, placements and their ownership.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyBase.h"
#include "Furniture.h"
#include "Map.h"
#include "blocks_fixture.h"

namespace {

// Checks a cell's position and code together; each check is an EXPECT, so all three mismatches are
// reported, not just the first.
void ExpectCell(const Furniture& cell, int x, int y, int type) {
    EXPECT_EQ(cell.x, x);
    EXPECT_EQ(cell.y, y);
    EXPECT_EQ(cell.type, type);
}

// Codes 0 and 14 give an empty rectangle, 5 and 6 keep the left 32 pixels of the cell, 10 to 12
// keep the top 32, and every other code, valid or not, fills the whole 64 by 64 cell.
TEST(FurnitureTest, CollisionRectangleByCode) {
    struct Case {
        int type;
        Rectangle_t expected;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {1, {128, 64, 64, 64}},
        {2, {128, 64, 64, 64}},
        {4, {128, 64, 64, 64}},
        {5, {128, 64, 32, 64}},
        {6, {128, 64, 32, 64}},
        {7, {128, 64, 64, 64}},
        {9, {128, 64, 64, 64}},
        {10, {128, 64, 64, 32}},
        {11, {128, 64, 64, 32}},
        {12, {128, 64, 64, 32}},
        {13, {128, 64, 64, 64}},
        {14, {0, 0, 0, 0}},
        // invalid codes collide by the general rule: the full cell
        {15, {128, 64, 64, 64}},
        {-1, {128, 64, 64, 64}},
        {99, {128, 64, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case uses the same cell at (128, 64), so the rectangle's origin stays put and only
        // its size changes with the code.
        const Rectangle_t r = Furniture{128, 64, c.type}.GetCollideRectangle();
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

// A map that was never built still reports a width and height of 1, yet even cell (0, 0) reads as
// the outside code 1, and neither store takes effect.
TEST(MapTest, WithoutGridsEveryQueryAnswersTheOutsideAndStoresDoNothing) {
    Map map;
    EXPECT_EQ(map.width, 1);
    EXPECT_EQ(map.height, 1);
    ExpectCell(map.GetMapChip(0, 0), 0, 0, 1);
    EXPECT_EQ(map.GetEnemies(0, 0), nullptr);
    map.SetMapChip(Furniture{0, 0, 2}, 0, 0);
    EnemyTemplate placed;
    map.SetEnemies(&placed, 0, 0);
    ExpectCell(map.GetMapChip(0, 0), 0, 0, 1);
    EXPECT_EQ(map.GetEnemies(0, 0), nullptr);
} // destroying it frees nothing (placed lives on the stack)

// Rows are given as strings: both '0' and '.' read as code 0, 'd' as 13 and 'e' as 14, and each
// cell sits at column times 64, row times 64.
TEST(MapTest, CellsInsideAndOutside) {
    Map map;
    blocks::BuildMap(map, {"012", "de."});
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    ExpectCell(map.GetMapChip(0, 0), 0, 0, 0);
    ExpectCell(map.GetMapChip(2, 0), 128, 0, 2);
    ExpectCell(map.GetMapChip(0, 1), 0, 64, 13);
    ExpectCell(map.GetMapChip(1, 1), 64, 64, 14);
    ExpectCell(map.GetMapChip(2, 1), 128, 64, 0);

    struct Outside {
        int column, row;
    };
    const Outside outside[] = {{-1, 5}, {3, 0}, {0, 2}, {0, -1}, {-7, -7}, {100, 100}};
    for (const auto& o : outside) {
        SCOPED_TRACE(testing::Message() << o.column << "," << o.row);
        // Cells outside the grid are made on the fly: code 1 at the same 64-pixel scaling, even
        // for negative columns and rows.
        ExpectCell(map.GetMapChip(o.column, o.row), o.column * 64, o.row * 64, 1);
        EXPECT_EQ(map.GetEnemies(o.column, o.row), nullptr);
    }
    // The scaling holds below zero as well: column -1 gives x -64, and row 5 gives y 320.
    ExpectCell(map.GetMapChip(-1, 5), -64, 320, 1);
}

TEST(MapTest, StoresOutOfRangeChangeNothing) {
    Map map;
    blocks::BuildMap(map, {"...", "..."});
    EnemyTemplate stray;
    // These cover one row past the height of 2, one column past the width of 3, both negatives,
    // and the far corner.
    const std::pair<int, int> places[] = {{0, 2}, {3, 0}, {-1, 0}, {0, -1}, {3, 2}};
    for (const auto& [column, row] : places) {
        map.SetMapChip(Furniture{0, 0, 9}, column, row);
        map.SetEnemies(&stray, column, row);
    }
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(map.GetMapChip(column, row).type, 0) << column << "," << row;
            EXPECT_EQ(map.GetEnemies(column, row), nullptr) << column << "," << row;
        }
    }
}

// CreateMap reports success even for zero or negative sizes; the map then has no cells at all, so
// (0, 0) reads as outside and a store there is lost.
TEST(MapTest, EmptyAndNegativeSizesMakeEmptyGrids) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{-3, 4}, std::pair{4, -3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Map map;
        EXPECT_TRUE(map.CreateMap(w, h));
        ExpectCell(map.GetMapChip(0, 0), 0, 0, 1);
        EXPECT_EQ(map.GetEnemies(0, 0), nullptr);
        map.SetMapChip(Furniture{0, 0, 2}, 0, 0);
        ExpectCell(map.GetMapChip(0, 0), 0, 0, 1);
    }
}

// An enemy that counts its destructions.
class CountedEnemy : public EnemyBase {
public:
    // Each destruction adds one to a counter owned by the test, so the test can see which enemies
    // the map deletes; every other override does nothing.
    explicit CountedEnemy(int* deletions) : deletions(deletions) {}
    ~CountedEnemy() override { ++*deletions; }
    int GetX() const override { return 0; }
    void CollideCheck() override {}
    void ItemSet() override {}
    int GetScore() const override { return 0; }
    void Damage(int) override {}
    void Update() override {}
    void Draw(int, int) const override {}
    void OnPlayerAttack(Player&) override {}
    void OnBombAttack(Bomb&) override {}

private:
    int* deletions;
};

// A new template starts with lastSeen -1, enabled and not spawned; the map keeps the pointer it is
// given, and ending its scope deletes the enemy of each placement.
TEST(MapTest, PlacementsAreFoundAndEveryEnemyIsDeletedOnceWithTheMap) {
    int deletions = 0;
    {
        Map map;
        map.CreateMap(4, 3);
        EXPECT_EQ(map.GetEnemies(1, 1), nullptr);
        const std::pair<int, int> cells[] = {{0, 0}, {3, 2}, {1, 2}};
        for (const auto& [column, row] : cells) {
            // The test never deletes the templates or their enemies itself; only the map can
            // account for the three deletions counted below.
            auto* placed = new EnemyTemplate();
            EXPECT_EQ(placed->lastSeen, -1);
            EXPECT_TRUE(placed->enabled);
            EXPECT_FALSE(placed->spawned);
            placed->cellX = column;
            placed->cellY = row;
            placed->enemy = new CountedEnemy(&deletions);
            map.SetEnemies(placed, column, row);
        }
        EXPECT_EQ(map.GetEnemies(3, 2)->cellX, 3);
        EXPECT_EQ(map.GetEnemies(1, 2)->cellY, 2);
        EXPECT_EQ(map.GetEnemies(2, 1), nullptr);
        // One in play, one dead: the map deletes them all the same.
        map.GetEnemies(0, 0)->spawned = true;
        map.GetEnemies(3, 2)->enabled = false;
    }
    // The map went out of scope at the closing brace, so each of the three enemies was destroyed
    // exactly once.
    EXPECT_EQ(deletions, 3);
}

} // namespace
