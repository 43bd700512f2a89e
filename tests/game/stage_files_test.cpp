// The stage files: the size line, both ways of taking row values, placements and the hero's and
// boss's starts, bad input, and the real stage as the game ships it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Deliverable.h"
#include "Enemies.h"
#include "GameHarness.h"
#include "stage_fixture.h"

namespace {

using stage::StageTest;
using Reading = LevelScene::ValueReading;

// Each file test loops over both readings, so every expectation written once must hold for the
// formatted read and the line reader alike.
constexpr Reading kReadings[] = {Reading::Formatted, Reading::LineStream};

// Gives the label that SCOPED_TRACE and failure messages show, so a failure names the reading that
// broke.
const char* Name(Reading reading) {
    return reading == Reading::Formatted ? "formatted" : "line stream";
}

// The tile codes of the whole map, row by row, with each cell's position checked.
std::vector<std::vector<int>> Codes(LevelScene& scene) {
    // Rows are the outer loop and columns the inner one, so the result compares directly with a
    // Grid literal written row by row.
    std::vector<std::vector<int>> rows;
    for (int r = 0; r < scene.map.height; ++r) {
        rows.emplace_back();
        for (int c = 0; c < scene.map.width; ++c) {
            const Furniture cell = scene.map.GetMapChip(c, r);
            // Every cell must sit at 64 times its indices; for example, cell (2, 1) must report x
            // 128 and y 64.
            EXPECT_EQ(cell.x, 64 * c);
            EXPECT_EQ(cell.y, 64 * r);
            rows.back().push_back(cell.type);
        }
    }
    return rows;
}

// Counts the cells whose GetEnemies answer is non-null; cells without a placement give nullptr.
int PlacedCount(LevelScene& scene) {
    int count = 0;
    for (int c = 0; c < scene.map.width; ++c) {
        for (int r = 0; r < scene.map.height; ++r)
            count += scene.map.GetEnemies(c, r) != nullptr;
    }
    return count;
}

using Grid = std::vector<std::vector<int>>;

// The first line gives width, then height. The second row's blanks and trailing comma must not
// change the grid under either reading.
TEST_F(StageTest, ThreeByTwoExampleGivesTheSameGridBothWays) {
    dir.Write("map/map1.csv", "3,2\r\n0,1,2\r\n13, 14, 0,\r\n");
    for (const Reading reading : kReadings) {
        LevelScene scene(nullptr, LevelScene::Normal);
        ASSERT_TRUE(scene.LoadTileFile("map/map1.csv", reading));
        EXPECT_EQ(scene.map.width, 3);
        EXPECT_EQ(scene.map.height, 2);
        EXPECT_EQ(Codes(scene), (Grid{{0, 1, 2}, {13, 14, 0}})) << Name(reading);
    }
}

TEST_F(StageTest, EachDeliverableTakesRowValuesItsOwnWay) {
    // Rows broken in the wrong places: the formatted read runs across line ends, the line
    // reader keeps to each row's own line.
    dir.Write("map/map1.csv", "3,2\r\n1,2\r\n3,4,5\r\n6\r\n");
    LevelScene formatted(nullptr, LevelScene::Normal);
    formatted.LoadTileFile("map/map1.csv", Reading::Formatted);
    EXPECT_EQ(Codes(formatted), (Grid{{1, 2, 3}, {4, 5, 6}}));
    LevelScene byLine(nullptr, LevelScene::Normal);
    byLine.LoadTileFile("map/map1.csv", Reading::LineStream);
    EXPECT_EQ(Codes(byLine), (Grid{{1, 2, 0}, {3, 4, 5}}));

    // Without a reading argument, the loader uses the build's own way: the formatted result when
    // kBrisel is set, and the line reader's otherwise.
    LevelScene own(nullptr, LevelScene::Normal);
    own.LoadTileFile("map/map1.csv");
    EXPECT_EQ(Codes(own), kBrisel ? Codes(formatted) : Codes(byLine));
}

TEST_F(StageTest, PlacementsMakeEnemiesAndTheLastStartWins) {
    // 10 x 99: hero starts at (2, 97) and (9, 98), boss starts at (1, 0) and (4, 5).
    std::vector<std::string> rows(99, std::string(10, '.'));
    rows[97][2] = '@';
    rows[98][9] = '@';
    rows[0][1] = 'R';
    rows[5][4] = 'R';
    rows[3][1] = 'Z';
    rows[3][2] = 'M';
    rows[3][3] = 'G';
    stage::WriteStage(dir, rows);
    // Codes the table does not know place nothing.
    std::string placements = "x\r\n";
    for (int r = 0; r < 99; ++r) {
        for (int c = 0; c < 10; ++c) {
            int code = stage::PlacementCode(rows[r][c]);
            // Row 4 is overwritten with a mix of codes that the test expects to place no enemy,
            // which is why the placed count below stays at the three from row 3.
            if (r == 4) code = std::vector<int>{4, 7, -1, 99, 0, 8, 4, 7, 6000, -3}[c];
            placements += std::to_string(code) + ",";
        }
        placements += "\r\n";
    }
    dir.Write("map/map2.csv", placements);

    for (const Reading reading : kReadings) {
        SCOPED_TRACE(Name(reading));
        LevelScene scene(nullptr, LevelScene::Normal);
        ASSERT_TRUE(scene.LoadTileFile("map/map1.csv", reading));
        ASSERT_TRUE(scene.LoadEnemyFile("map/map2.csv", reading));
        // The last start in row order wins. The hero's 576 and 6272 are 9 * 64 and 98 * 64, from
        // row 98 rather than row 97. The boss's 256 and 320 are 4 * 64 and 5 * 64, from row 5
        // rather than row 0.
        EXPECT_EQ(scene.player.x, 576);
        EXPECT_EQ(scene.player.y, 6272);
        EXPECT_EQ(scene.boss.x, 256);
        EXPECT_EQ(scene.boss.y, 320);
        EXPECT_EQ(PlacedCount(scene), 3);

        EnemyTemplate* gyutto = scene.map.GetEnemies(3, 3);
        ASSERT_NE(gyutto, nullptr);
        EXPECT_NE(dynamic_cast<GyuttoE*>(gyutto->enemy), nullptr);
        EXPECT_NE(dynamic_cast<Zuvivad*>(scene.map.GetEnemies(1, 3)->enemy), nullptr);
        EXPECT_NE(dynamic_cast<Moai*>(scene.map.GetEnemies(2, 3)->enemy), nullptr);
        // The template keeps its cell indices, and its enemy begins at the cell's pixel position,
        // 3 * 64 = 192 on both axes.
        EXPECT_EQ(gyutto->cellX, 3);
        EXPECT_EQ(gyutto->cellY, 3);
        EXPECT_EQ(gyutto->enemy->x, 192);
        EXPECT_EQ(gyutto->enemy->y, 192);
        EXPECT_EQ(gyutto->enemy->enemyTemplate, gyutto);
        EXPECT_FALSE(gyutto->spawned);
        for (EnemyBase* slot : scene.enemies)
            EXPECT_EQ(slot, nullptr); // not in play until the spawner sees the cell
    }
}

// When neither file exists, both loaders report failure, and the hero keeps the default start of
// 64, 6272, which is cell (1, 98).
TEST_F(StageTest, MissingFilesLeaveTheStartsAndAStageThatStillRuns) {
    LevelScene scene(manager.get(), LevelScene::Normal);
    EXPECT_FALSE(scene.LoadTileFile("map/map1.csv"));
    EXPECT_FALSE(scene.LoadEnemyFile("map/map2.csv"));
    EXPECT_EQ(scene.player.x, 64);
    EXPECT_EQ(scene.player.y, 6272);

    // Only the placements present: nothing can be placed in a map without cells.
    dir.Write("map/map2.csv", "x\r\n1,5,\r\n");
    auto stage = std::make_unique<LevelScene>(manager.get(), LevelScene::Normal);
    // Initialize loads both files itself; here only the placement file is present.
    stage->Initialize();
    EXPECT_EQ(stage->player.x, 64);
    EXPECT_EQ(stage->map.GetEnemies(0, 0), nullptr);
    EXPECT_EQ(stage->map.GetMapChip(0, 0).type, 1);
    // Thirty frames of holding right must leave state at 0, so the stage runs on after having no
    // tiles.
    Frames(*stage, 30, {KEY_INPUT_RIGHT});
    EXPECT_EQ(stage->state, 0);
}

// One malformed tile file with the size and grid it must still produce. An empty codes grid means
// the cells are not compared.
struct BadTileFile {
    const char* name;
    std::string text;
    int width;
    int height;
    Grid codes;
};

// The row 1, 2, 3 padded with spaces to a line of this many bytes.
std::string Padded(int bytes) {
    // The text before CR LF is exactly bytes long: Padded(256) gives 2 + 250 + 4 = 256 bytes. The
    // argument must be at least 6, or the space count wraps around.
    return "1," + std::string(static_cast<std::size_t>(bytes - 6), ' ') + "2,3,\r\n";
}

TEST_F(StageTest, BadTileFilesFillWhatIsMissingWithEmptyCells) {
    const std::string longRow = "1," + std::string(300, ' ') + "2,3,\r\n";
    // In these cases, a negative dimension becomes 0 while the other is kept, a size judged absurd
    // leaves the map at 0 x 0, codes outside the table are stored as read, and missing rows or
    // cells are filled with 0.
    const std::vector<BadTileFile> cases = {
        {"short row", "3,2\r\n1,2,\r\n4,5,6,\r\n", 3, 2, {}},
        {"fewer rows", "2,3\r\n1,2,\r\n", 2, 3, {{1, 2}, {0, 0}, {0, 0}}},
        {"no size", "size\r\n1,2,\r\n", 0, 0, {}},
        {"empty file", "", 0, 0, {}},
        {"negative width", "-4,2\r\n1,2,\r\n", 0, 2, {{}, {}}},
        {"negative height", "2,-1\r\n1,2,\r\n", 2, 0, {}},
        {"absurd size", "100000,100000\r\n1,2,\r\n", 0, 0, {}},
        {"absurd width of an empty map", "577777770,0\r\n", 0, 0, {}},
        {"codes out of range", "3,1\r\n-5,15,99,\r\n", 3, 1, {{-5, 15, 99}}},
        {"long row line", "3,2\r\n" + longRow + "4,5,6,\r\n", 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        // A line that exactly fills one read, or two, must not take the next row with it.
        {"row line of 256 bytes", "3,2\r\n" + Padded(256) + "4,5,6,\r\n", 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        {"row line of 512 bytes", "3,2\r\n" + Padded(512) + "4,5,6,\r\n", 3, 2, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const BadTileFile& bad : cases) {
        for (const Reading reading : kReadings) {
            SCOPED_TRACE(std::string(bad.name) + ", " + Name(reading));
            dir.Write("map/map1.csv", bad.text);
            LevelScene scene(nullptr, LevelScene::Normal);
            // The load is expected to return true on every one of these files; the bad text shows
            // only in the resulting size and grid.
            EXPECT_TRUE(scene.LoadTileFile("map/map1.csv", reading));
            EXPECT_EQ(scene.map.width, bad.width);
            EXPECT_EQ(scene.map.height, bad.height);
            // The short-row case leaves codes empty because the two readings place its missing
            // value differently, as the next test shows.
            if (!bad.codes.empty()) {
                EXPECT_EQ(Codes(scene), bad.codes);
            }
        }
    }
}

TEST_F(StageTest, ShortRowsDifferOnlyInWhereTheMissingValuesFall) {
    dir.Write("map/map1.csv", "3,2\r\n1,2,\r\n4,5,6,\r\n");
    LevelScene formatted(nullptr, LevelScene::Normal);
    formatted.LoadTileFile("map/map1.csv", Reading::Formatted);
    // The formatted read runs on into the next line, so row 0 takes 1, 2 and then 4. The file then
    // ends one value short, and the last cell is 0.
    EXPECT_EQ(Codes(formatted), (Grid{{1, 2, 4}, {5, 6, 0}}));
    LevelScene byLine(nullptr, LevelScene::Normal);
    byLine.LoadTileFile("map/map1.csv", Reading::LineStream);
    // The line reader keeps each row to its own line, so row 0 ends in a filled 0 and row 1 is
    // intact.
    EXPECT_EQ(Codes(byLine), (Grid{{1, 2, 0}, {4, 5, 6}}));
}

TEST_F(StageTest, AFieldThatIsNoNumberCountsAsZeroAndTheRestStayInPlace) {
    // Fields "x", "y6" and "-" each count as 0, and the fields after them keep their columns. "y6"
    // gives 0, not 6, because its text comes before the number.
    dir.Write("map/map1.csv", "4,2\r\n1,x,3,4,\r\n5,y6,-,8,\r\n");
    for (const Reading reading : kReadings) {
        SCOPED_TRACE(Name(reading));
        LevelScene scene(nullptr, LevelScene::Normal);
        scene.LoadTileFile("map/map1.csv", reading);
        EXPECT_EQ(Codes(scene), (Grid{{1, 0, 3, 4}, {5, 0, 0, 8}}));
    }
}

TEST_F(StageTest, WhatFollowsANumberInItsFieldGoesWithItAndOnlyEmptyFieldsGiveZero) {
    struct Case {
        const char* name;
        std::string text;
        Grid formatted;
        Grid byLine;
    };
    // Text after a number is dropped, so "7zz" reads as 7. Only an empty field gives 0 in the
    // formatted read, while the line reader shifts the remaining values left and pads the row's
    // end.
    const Case cases[] = {
        {"blanks before the comma",
         "3,2\r\n13 ,14 ,15\r\n6\t,7,8 \r\n",
         {{13, 14, 15}, {6, 7, 8}},
         {{13, 14, 15}, {6, 7, 8}}},
        {"letters after the number",
         "3,2\r\n6y,7zz,8\r\n9,1x ,2,\r\n",
         {{6, 7, 8}, {9, 1, 2}},
         {{6, 7, 8}, {9, 1, 2}}},
        // The line reader splits on blanks, so an empty field is no column of its own there.
        {"empty fields", "3,2\r\n1,,3\r\n,5,6\r\n", {{1, 0, 3}, {0, 5, 6}}, {{1, 3, 0}, {5, 6, 0}}},
    };
    // Each case's file is written once and then read both ways.
    for (const Case& c : cases) {
        dir.Write("map/map1.csv", c.text);
        for (const Reading reading : kReadings) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(reading));
            LevelScene scene(nullptr, LevelScene::Normal);
            ASSERT_TRUE(scene.LoadTileFile("map/map1.csv", reading));
            EXPECT_EQ(Codes(scene), reading == Reading::Formatted ? c.formatted : c.byLine);
        }
    }
}

TEST_F(StageTest, ATileFileRefusedForItsSizeIsNamedWithTheReason) {
    dir.Write("map/map1.csv", "2000,501\r\n1,2,\r\n");
    for (const Reading reading : kReadings) {
        SCOPED_TRACE(Name(reading));
        // Capture starts before the scene is built, so anything the scene prints is collected too.
        testing::internal::CaptureStderr();
        LevelScene scene(nullptr, LevelScene::Normal);
        EXPECT_TRUE(scene.LoadTileFile("map/map1.csv", reading));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scene.map.width, 0);
        // A refused size gives exactly one line on stderr, naming both the file path and the size
        // as written.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("map/map1.csv"), std::string::npos) << err;
        EXPECT_NE(err.find("2000 x 501"), std::string::npos) << err;
    }
    // At the limit the stage is made, and nothing is said.
    dir.Write("map/map1.csv", "1000,1000\r\n");
    testing::internal::CaptureStderr();
    LevelScene scene(nullptr, LevelScene::Normal);
    // A 1000 x 1000 header with no rows is accepted with no message, and its cells are left to be
    // filled in.
    scene.LoadTileFile("map/map1.csv", Reading::LineStream);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene.map.width, 1000);
}

TEST_F(StageTest, TilesOutsideTheCodeTableLoadAndDrawAsNothing) {
    // The hero's default start is far below: the view rests on the bottom row.
    std::string text = "12,9\r\n";
    for (int r = 0; r < 8; ++r)
        text += "0,0,0,0,0,0,0,0,0,0,0,0,\r\n";
    // Of the bottom row's codes, only 2 is inside the table; 99, -7 and 15 are not.
    text += "99,-7,15,2,0,0,0,0,0,0,0,0,\r\n";
    dir.Write("map/map1.csv", text);
    auto scene = std::make_unique<LevelScene>(manager.get(), LevelScene::Normal);
    scene->Initialize();
    harness.ClearTrace();
    scene->Draw();
    // Only the brick (code 2) is drawn, by its own picture.
    EXPECT_EQ(harness.TraceCount(" " + std::to_string(stage::kGraphBase + 67 + 2) + " 1"), 1);
    // A tile's picture handle is kGraphBase + 67 + code, so the brick uses slot 69. The
    // out-of-table codes must produce no drawing of any handle.
    for (const int bad : {99, -7, 15})
        EXPECT_EQ(harness.TraceCount(" " + std::to_string(stage::kGraphBase + 67 + bad) + " "), 0);
}

// Builds its own harness without resources, so the map files are the ones shipped with the game
// rather than ones written by the fixture.
TEST(StageRealFiles, TheShippedStageLoads) {
    exbtest::HarnessOptions options;
    options.loadResources = false;
    exbtest::GameHarness harness(options);
    ASSERT_TRUE(harness.Started());
    LevelScene scene(nullptr, LevelScene::Normal);
    ASSERT_TRUE(scene.LoadTileFile("map/map1.csv"));
    ASSERT_TRUE(scene.LoadEnemyFile("map/map2.csv"));
    EXPECT_GE(scene.map.width, 70);
    EXPECT_GE(scene.map.height, 38);
    // The shipped starts in cells: the hero at (3, 10), and the boss at 4800 / 64 = 75, 2304 / 64
    // = 36.
    EXPECT_EQ(scene.player.x, 192);
    EXPECT_EQ(scene.player.y, 640);
    EXPECT_EQ(scene.boss.x, 4800);
    EXPECT_EQ(scene.boss.y, 2304);
    EXPECT_EQ(scene.map.GetMapChip(64, 35).type, 14); // the gate
    EXPECT_EQ(PlacedCount(scene), 25);

    // Both ways of reading give the same stage.
    LevelScene other(nullptr, LevelScene::Normal);
    // Reads with the reading that is not the build's own, so this checks that both readers agree
    // on the shipped file.
    const Reading otherWay = kBrisel ? Reading::LineStream : Reading::Formatted;
    other.LoadTileFile("map/map1.csv", otherWay);
    EXPECT_EQ(Codes(other), Codes(scene));
}

} // namespace
