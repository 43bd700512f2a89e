// The generated stage files hold a stage the game can play from start to boss: the format the two
// readers need, and the layout rules that the hero, the enemies, the items, the boss and the
// tutorial and demonstration rely on. The files are parsed here, independently of the game.
#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <set>

namespace {

const std::string kMapDir = std::string(EXB_TEST_DATA_DIR) + "/map/";

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> cells; // [row][column]

    int At(int c, int r) const { return cells[r][c]; }
};

// Parses "W,H" then H rows of exactly W comma-separated integers; every departure from the format the
// game's two readers need goes into `problems`.
Grid ParseGrid(const std::string& path, int width, int height, bool sizeFromFile,
               std::vector<std::string>& problems) {
    Grid grid;
    auto problem = [&](const std::string& what) { problems.push_back(path + ": " + what); };
    const auto bytes = textlines::ReadFile(path);
    if (!bytes) {
        problem("missing");
        return grid;
    }
    if (bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) problem("starts with a BOM");
    std::string error;
    const auto lines = textlines::SplitCrLf(*bytes, error);
    if (!error.empty()) problem(error);
    if (lines.empty()) {
        problem("empty");
        return grid;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > 255) problem("line " + std::to_string(i + 1) + " is longer than 255 bytes");
    if (sizeFromFile && std::sscanf(lines[0].c_str(), "%d,%d", &width, &height) != 2)
        problem("bad size line");
    width = std::max(width, 0);
    height = std::max(height, 0);
    grid.width = width;
    grid.height = height;
    if (lines.size() < static_cast<std::size_t>(height) + 1) problem("fewer rows than the height");
    grid.cells.assign(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width)));
    for (int r = 0; r < height && r + 1 < static_cast<int>(lines.size()); ++r) {
        std::stringstream fields(lines[r + 1]);
        std::string field;
        int c = 0;
        while (std::getline(fields, field, ',')) {
            char* end = nullptr;
            const long value = std::strtol(field.c_str(), &end, 10);
            if (field.empty() || *end != '\0') problem("row " + std::to_string(r) + ": \"" + field + "\"");
            if (c < width) grid.cells[r][c] = static_cast<int>(value);
            ++c;
        }
        if (c != width) problem("row " + std::to_string(r) + " has " + std::to_string(c) + " values");
    }
    return grid;
}

struct Cell {
    int c;
    int r;
    bool operator<(const Cell& o) const { return r != o.r ? r < o.r : c < o.c; }
    bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
};

class StageRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        problems = new std::vector<std::string>;
        tiles = new Grid(ParseGrid(kMapDir + "map1.csv", 0, 0, true, *problems));
        placements = new Grid(ParseGrid(kMapDir + "map2.csv", tiles->width, tiles->height, false, *problems));
    }
    static void TearDownTestSuite() {
        delete tiles;
        delete placements;
        delete problems;
    }

    void SetUp() override { ASSERT_TRUE(problems->empty()) << (*problems)[0]; }

    static int Tile(int c, int r) {
        if (c < 0 || r < 0 || c >= tiles->width || r >= tiles->height) return 1; // outside reads as wall
        return tiles->At(c, r);
    }
    // Blocks the hero, the enemies and the boss.
    static bool Solid(int c, int r, bool gateIsWall = false) {
        const int t = Tile(c, r);
        return t != 0 && (t != 14 || gateIsWall);
    }
    // Stops items, bombs and balls: an enemy's drop rests on it.
    static bool ItemFloor(int c, int r) { return Tile(c, r) >= 2 && Tile(c, r) != 14; }

    static std::vector<Cell> Find(int code) {
        std::vector<Cell> found;
        for (int r = 0; r < placements->height; ++r)
            for (int c = 0; c < placements->width; ++c)
                if (placements->At(c, r) == code) found.push_back({c, r});
        return found;
    }

    // Cells where the hero can stand: free, with something solid below. From one, he walks to a
    // neighbour and falls, or jumps: at most two rows up (he rises 153 px) and a few columns across.
    // The strict model wants room over his head and across the whole flight, and counts half tiles as
    // whole ones, so it never finds a way the hero would not have. The generous one lets him hop over
    // anything one row high and land lower than he took off, so it finds every way he might have.
    static std::set<Cell> Reachable(Cell start, bool gateIsWall, bool generous) {
        auto solid = [&](int c, int r) { return Solid(c, r, gateIsWall); };
        auto landing = [&](int c, int r) {
            while (r < tiles->height && !solid(c, r + 1))
                ++r;
            return Cell{c, r};
        };
        std::set<Cell> seen{start};
        std::queue<Cell> open;
        open.push(start);
        auto visit = [&](Cell cell) {
            if (cell.r < tiles->height && seen.insert(cell).second) open.push(cell);
        };
        while (!open.empty()) {
            const Cell at = open.front();
            open.pop();
            for (int dx : {-1, 1})
                if (!solid(at.c + dx, at.r)) visit(landing(at.c + dx, at.r));
            for (int rise = 0; rise <= 2; ++rise) {
                const int reach = rise == 0 ? 3 : 2;
                bool roomAbove = true;
                for (int r = at.r - rise - 1; r < at.r; ++r)
                    roomAbove = roomAbove && !solid(at.c, r);
                if (!roomAbove) continue;
                const int top = at.r - rise;
                for (int dir : {-1, 1}) {
                    for (int d = 1; d <= reach; ++d) {
                        const int c = at.c + dir * d;
                        if (solid(c, top - 1) || (solid(c, top) && !generous)) break;
                        if (generous && solid(c, top - 2) && solid(c, top)) break;
                        if (!solid(c, top)) {
                            if (solid(c, top + 1))
                                visit({c, top});
                            else if (generous)
                                visit(landing(c, top));
                        }
                    }
                }
            }
        }
        return seen;
    }

    static Grid* tiles;
    static Grid* placements;
    static std::vector<std::string>* problems;
};

Grid* StageRules::tiles = nullptr;
Grid* StageRules::placements = nullptr;
std::vector<std::string>* StageRules::problems = nullptr;

TEST_F(StageRules, SizeAndCodesFitTheReaders) {
    EXPECT_GE(tiles->width, 10);
    EXPECT_GE(tiles->height, 11); // the clumsy demonstration starts in row 10
    std::array<int, 15> used{};
    for (int r = 0; r < tiles->height; ++r) {
        for (int c = 0; c < tiles->width; ++c) {
            const int t = tiles->At(c, r);
            ASSERT_TRUE(t >= 0 && t <= 14) << "tile " << t << " at " << c << "," << r;
            ++used[t];
            const int p = placements->At(c, r);
            EXPECT_TRUE(p == 0 || p == 1 || p == 2 || p == 3 || p == 5 || p == 6)
                << "placement " << p << " at " << c << "," << r;
        }
    }
    for (int code = 1; code <= 14; ++code)
        EXPECT_GT(used[code], 0) << "tile code " << code << " never used";
}

TEST_F(StageRules, HeroStartsOnceOnFloorAndTheClumsyStartIsFree) {
    const auto heroes = Find(5);
    ASSERT_EQ(heroes.size(), 1u);
    const Cell hero = heroes[0];
    EXPECT_FALSE(Solid(hero.c, hero.r)) << "hero starts inside a tile";
    EXPECT_TRUE(ItemFloor(hero.c, hero.r + 1)) << "no floor under the hero start";

    // The clumsy demonstration puts the hero at (512, 640) whatever the file says.
    EXPECT_FALSE(Solid(8, 10));
    EXPECT_TRUE(Solid(8, 11)) << "the clumsy demonstration's hero would fall";
    EXPECT_EQ(placements->At(8, 10), 0);
}

TEST_F(StageRules, EnemiesStandFreeOnFloorsThatCatchTheirDrops) {
    std::array<int, 4> kinds{};
    for (int r = 0; r < placements->height; ++r) {
        for (int c = 0; c < placements->width; ++c) {
            const int p = placements->At(c, r);
            if (p < 1 || p > 3) continue;
            ++kinds[p];
            EXPECT_EQ(Tile(c, r), 0) << "enemy inside a tile at " << c << "," << r;
            EXPECT_TRUE(ItemFloor(c, r + 1))
                << "enemy at " << c << "," << r << " stands on nothing that holds a dropped item";
        }
    }
    EXPECT_GE(kinds[1] + kinds[2] + kinds[3], 20);
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_GT(kinds[kind], 0) << "no enemy of kind " << kind;
}

TEST_F(StageRules, BossHasRoomAndIsReachedOnlyThroughTheGate) {
    const auto bosses = Find(6);
    ASSERT_EQ(bosses.size(), 1u);
    const Cell boss = bosses[0];
    EXPECT_EQ(Tile(boss.c, boss.r), 0);
    EXPECT_EQ(Tile(boss.c, boss.r + 1), 0) << "the boss is two cells tall";
    EXPECT_TRUE(ItemFloor(boss.c, boss.r + 2)) << "no floor under the boss";

    const Cell hero = Find(5).at(0);
    const Cell bossFloor{boss.c, boss.r + 1};
    EXPECT_TRUE(Reachable(hero, false, false).count(bossFloor)) << "the hero cannot reach the boss";
    EXPECT_FALSE(Reachable(hero, true, true).count(bossFloor))
        << "there is a way to the boss that passes no gate cell, so the boss may never wake";

    // The arena holds the boss alone.
    int gateColumn = -1;
    for (int r = 0; r < tiles->height; ++r)
        for (int c = 0; c < tiles->width; ++c)
            if (tiles->At(c, r) == 14) gateColumn = std::max(gateColumn, c);
    ASSERT_GE(gateColumn, 0) << "no gate";
    for (int kind = 1; kind <= 3; ++kind)
        for (const Cell enemy : Find(kind))
            EXPECT_FALSE(enemy.c > gateColumn && std::abs(enemy.r - boss.r) <= 4)
                << "enemy in the boss arena at " << enemy.c << "," << enemy.r;
}

TEST_F(StageRules, OpeningIsCalmButHasEveryKindWithinReach) {
    const Cell hero = Find(5).at(0);
    // The first play frame's active area: the camera centres the hero's box (x + 16, 32 wide) and
    // puts him on screen row 312, and the area is the screen grown by 192 px on every side.
    const int offsetX = std::clamp(hero.c * 64 + 32 - 320, 0, tiles->width * 64 - 640);
    const int offsetY = std::clamp(hero.r * 64 - 312, 0, tiles->height * 64 - 480);
    const int c0 = (offsetX - 192) / 64, c1 = (offsetX + 832 - 1) / 64;
    const int r0 = (offsetY - 192) / 64, r1 = (offsetY + 672 - 1) / 64;
    std::array<int, 4> nearKinds{};
    for (int kind = 1; kind <= 3; ++kind) {
        for (const Cell enemy : Find(kind)) {
            EXPECT_FALSE(enemy.c >= c0 && enemy.c <= c1 && enemy.r >= r0 && enemy.r <= r1)
                << "enemy at " << enemy.c << "," << enemy.r << " is in play from the first frame";
            if (std::abs(enemy.r - hero.r) <= 2 && enemy.c - hero.c <= 40) ++nearKinds[kind];
        }
    }
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_GT(nearKinds[kind], 0) << "the opening stretch has no enemy of kind " << kind;

    // The tutorial's first bomb rolls along the ground at the hero's height: the first enemy ahead
    // must be in line with nothing solid between.
    Cell first{-1, -1};
    for (int kind = 1; kind <= 3; ++kind)
        for (const Cell enemy : Find(kind))
            if (enemy.r == hero.r && enemy.c > hero.c && (first.c < 0 || enemy.c < first.c)) first = enemy;
    ASSERT_GE(first.c, 0) << "no enemy ahead of the hero on his row";
    for (int c = hero.c + 1; c < first.c; ++c)
        EXPECT_FALSE(Solid(c, hero.r)) << "column " << c << " blocks";
}

} // namespace
