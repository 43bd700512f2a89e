// The camera's horizontal follow and vertical band, and the spawner that brings placed enemies
// into play when their home cells come into the active area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Enemies.h"
#include "stage_fixture.h"

namespace {

using stage::StageTest;

std::vector<std::string> Field(int width, int height) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    rows[height - 1] = std::string(width, '3');
    return rows;
}

// The hero at (x, y) having moved down by step in his last update.
void PlaceHero(LevelScene& scene, int x, int y, int step) {
    scene.player.x = x;
    scene.player.y = y;
    scene.player.prevY = y - step;
}

int OffsetX(LevelScene& scene) {
    int x = 0;
    int y = 0;
    scene.GetOffset(&x, &y);
    return x;
}

int OffsetY(LevelScene& scene) {
    int x = 0;
    int y = 0;
    scene.GetOffset(&x, &y);
    EXPECT_EQ(y, scene.offsetY);
    return y;
}

TEST_F(StageTest, HorizontalOffsetCentresTheHeroWithinTheMap) {
    auto wide = MakeStage(Field(30, 12));
    // The centre of the hero's box is x + 32.
    const int cases[][2] = {{0, 0}, {288, 0}, {289, 1}, {388, 100}, {1568, 1280}, {1900, 1280}, {-500, 0}};
    for (const auto& c : cases) {
        PlaceHero(*wide, c[0], 640, 0);
        EXPECT_EQ(OffsetX(*wide), c[1]) << c[0];
    }
    // Narrower than the screen: the upper bound wins, negative.
    auto narrow = MakeStage(Field(5, 12));
    PlaceHero(*narrow, 100, 640, 0);
    EXPECT_EQ(OffsetX(*narrow), 320 - 640);
}

TEST_F(StageTest, FirstViewOfAStageTakesTheHerosWholeYAsOneStep) {
    auto scene = MakeStage(Field(20, 40));
    PlaceHero(*scene, 100, 640, 640);
    EXPECT_EQ(OffsetY(*scene), 640 - 312);

    auto high = MakeStage(Field(20, 40));
    PlaceHero(*high, 100, 200, 200);
    EXPECT_EQ(OffsetY(*high), 0);

    // Held at the bottom of the map: 40 rows give at most 2560 - 480.
    auto low = MakeStage(Field(20, 40));
    PlaceHero(*low, 100, 2496, 2496);
    EXPECT_EQ(OffsetY(*low), 2080);
}

TEST_F(StageTest, ViewCatchesUpOneStepPerCallAndStopsOnTheBandLine) {
    auto scene = MakeStage(Field(20, 40));
    scene->offsetY = 0;
    PlaceHero(*scene, 100, 1000, 10);
    EXPECT_EQ(OffsetY(*scene), 10);
    EXPECT_EQ(OffsetY(*scene), 20);
    for (int i = 0; i < 100; ++i)
        OffsetY(*scene);
    EXPECT_EQ(scene->offsetY, 1000 - 312);

    // Going up: the same catch-up towards row 120.
    PlaceHero(*scene, 100, 700, -5);
    EXPECT_EQ(OffsetY(*scene), 688 - 5);
    for (int i = 0; i < 100; ++i)
        OffsetY(*scene);
    EXPECT_EQ(scene->offsetY, 700 - 120);

    // Inside the band, or not moving, the view stays.
    PlaceHero(*scene, 100, 580 + 200, 3);
    EXPECT_EQ(OffsetY(*scene), 580);
    PlaceHero(*scene, 100, 580 + 450, 0);
    EXPECT_EQ(OffsetY(*scene), 580);
    PlaceHero(*scene, 100, 580 + 10, 0);
    EXPECT_EQ(OffsetY(*scene), 580);
}

TEST_F(StageTest, ActiveAreaIsTheScreenGrownByThreeCells) {
    const Rectangle_t area = LevelScene::ActiveArea(100, 50);
    EXPECT_EQ(area.x, -92);
    EXPECT_EQ(area.y, -142);
    EXPECT_EQ(area.w, 1024);
    EXPECT_EQ(area.h, 864);
}

class SpawnTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        auto rows = Field(60, 12);
        rows[10][30] = 'M';
        rows[9][4] = 'Z';
        rows[8][5] = 'G';
        scene = MakeStage(rows);
        moai = scene->map.GetEnemies(30, 10);
        ASSERT_NE(moai, nullptr);
    }

    // One spawner pass in play frame `frame` over the area around cell column `column`.
    void Spawn(int frame, int column) {
        scene->frameCount = frame;
        Rectangle_t area(column * 64 - 100, 0, 200, 768);
        scene->Update_AddEnemy(area);
    }

    std::unique_ptr<LevelScene> scene;
    EnemyTemplate* moai = nullptr;
};

TEST_F(SpawnTest, EnemyEntersWhenItsHomeCellComesIntoTheArea) {
    Spawn(1, 10);
    EXPECT_FALSE(moai->spawned);
    EXPECT_EQ(moai->lastSeen, -1);

    moai->enemy->x = 5;
    Spawn(2, 30);
    EXPECT_TRUE(moai->spawned);
    EXPECT_EQ(scene->enemies[0], moai->enemy);
    EXPECT_EQ(moai->enemy->x, 30 * 64);
    EXPECT_EQ(moai->enemy->y, 10 * 64);
    EXPECT_EQ(moai->lastSeen, 2);

    // Wired to the stage: its kill explosion and its tiles are the stage's.
    moai->enemy->Explode(0);
    EXPECT_NE(scene->effects[0], nullptr);
    EXPECT_EQ(moai->enemy->OnTileGet_ThisCall(0, 11).type, 3);
}

TEST_F(SpawnTest, EnemyThatWalkedOutReturnsOnlyAfterItsCellLeftAndCameBack) {
    Spawn(1, 30);
    ASSERT_TRUE(moai->spawned);
    // Released by the stage update as it walked out, wounded.
    scene->enemies[0] = nullptr;
    moai->spawned = false;
    moai->enemy->hp = 17;
    moai->enemy->x = 3000;

    Spawn(2, 30);
    Spawn(3, 30);
    EXPECT_FALSE(moai->spawned);
    Spawn(4, 10);
    EXPECT_FALSE(moai->spawned);
    Spawn(5, 30);
    EXPECT_TRUE(moai->spawned);
    EXPECT_EQ(moai->enemy->x, 30 * 64);
    EXPECT_EQ(moai->enemy->hp, 17);
}

TEST_F(SpawnTest, FailedSpawnWaitsUntilTheCellEntersAgain) {
    std::vector<std::unique_ptr<EnemyBase>> others;
    for (int i = 0; i < LevelScene::EnemyCount; ++i) {
        others.push_back(std::make_unique<EnemyBase>());
        ASSERT_TRUE(scene->AddEnemy(others.back().get()));
    }
    EXPECT_FALSE(scene->AddEnemy(moai->enemy));
    Spawn(1, 30);
    EXPECT_FALSE(moai->spawned);
    EXPECT_EQ(moai->lastSeen, 1);

    scene->enemies[12] = nullptr;
    Spawn(2, 30);
    EXPECT_FALSE(moai->spawned);
    Spawn(3, 10);
    Spawn(4, 30);
    EXPECT_TRUE(moai->spawned);
    EXPECT_EQ(scene->enemies[12], moai->enemy);
    for (EnemyBase*& slot : scene->enemies)
        slot = nullptr; // the test's enemies are not the map's
}

TEST_F(SpawnTest, EnemiesOfOneFrameTakeSlotsByColumnThenRow) {
    Spawn(1, 4);
    EXPECT_EQ(scene->enemies[0], scene->map.GetEnemies(4, 9)->enemy);
    EXPECT_EQ(scene->enemies[1], scene->map.GetEnemies(5, 8)->enemy);
    // A dead enemy's template is off for good.
    scene->map.GetEnemies(4, 9)->enabled = false;
    scene->map.GetEnemies(4, 9)->spawned = false;
    scene->enemies[0] = nullptr;
    Spawn(3, 4);
    EXPECT_EQ(scene->enemies[0], nullptr);
}

TEST_F(StageTest, PausedFramesDoNotCountAsLeavingTheArea) {
    auto rows = Field(40, 12);
    rows[10][2] = '@';
    rows[10][9] = 'M';
    auto scene = MakeStage(rows);
    Frame(*scene);
    EXPECT_EQ(scene->frameCount, 1);
    EnemyTemplate* moai = scene->map.GetEnemies(9, 10);
    ASSERT_TRUE(moai->spawned);
    Frame(*scene, {KEY_INPUT_ESCAPE});
    Frames(*scene, 5);
    EXPECT_TRUE(scene->paused);
    EXPECT_EQ(scene->frameCount, 2);
    EXPECT_EQ(moai->lastSeen, 2);
}

} // namespace
