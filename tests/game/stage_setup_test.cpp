// The stage's set-up: handler wiring and options, the pools and slot arrays, positioned sounds,
// the music fade and what the stage frees when it is deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Deliverable.h"
#include "EffectBase.h"
#include "Enemies.h"
#include "GameLabel.h"
#include "ItemBase.h"
#include "stage_fixture.h"

namespace {

using stage::StageTest;

// Objects that count their deletions.
struct CountedEffect : ExplosionEffect {
    explicit CountedEffect(int* deleted) : deleted(deleted) {}
    ~CountedEffect() override { ++*deleted; }
    int* deleted;
};
struct CountedItem : ItemBase {
    explicit CountedItem(int* deleted) : deleted(deleted) {}
    ~CountedItem() override { ++*deleted; }
    int* deleted;
};

TEST_F(StageTest, OptionsSetTheirFlagAndTheClumsyStart) {
    struct Case {
        LevelScene::Option option;
        bool hard;
        bool unlimited;
        int heroX;
        int heroY;
    };
    // The file's hero start is cell (2, 3).
    const Case cases[] = {
        {LevelScene::Normal, false, false, 128, 192},
        {LevelScene::Hard, true, false, 128, 192},
        {LevelScene::Unlimited, false, true, 128, 192},
        {LevelScene::ClumsyDemo, false, false, 512, 640},
    };
    auto rows = stage::OpenField();
    rows[10][2] = '.';
    rows[3][2] = '@'; // a start the clumsy demonstration overrides
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        auto scene = MakeStage(rows, c.option);
        EXPECT_EQ(scene->hard, c.hard);
        EXPECT_EQ(scene->player.unlimited, c.unlimited);
        EXPECT_EQ(scene->player.x, c.heroX);
        EXPECT_EQ(scene->player.y, c.heroY);
    }
    // The stage music starts looped at full volume.
    EXPECT_EQ(harness.TraceCount("PlaySoundMem " + Sound(1) + " 3 1"), 4);
}

TEST_F(StageTest, InitializeWiresTheHeroAndTheBoss) {
    auto scene = MakeStage(stage::OpenField());
    // The hero's tile query reaches the map, and a throw reaches the bomb pool.
    EXPECT_EQ(scene->player.OnTileGet_ThisCall(0, 11).type, 3);
    EXPECT_TRUE(scene->player.OnBombAdd_ThisCall(Bomb()));
    EXPECT_TRUE(scene->bombs[0].inUse);
    EXPECT_TRUE(scene->player.OnKetchapAdd_ThisCall(KetchapBall()));
    EXPECT_TRUE(scene->ketchapBalls[0].inUse);
    EXPECT_FALSE(scene->boss.active);
    scene->player.OnBossActivate_ThisCall();
    scene->player.OnBossActivate_ThisCall();
    EXPECT_TRUE(scene->boss.active);
    EXPECT_TRUE(scene->boss.OnBombAdd_ThisCall(Bomb()));
    EXPECT_TRUE(scene->bombs[1].inUse);
    EXPECT_EQ(scene->boss.OnTileGet_ThisCall(5, 11).type, 3);
}

TEST_F(StageTest, BombPoolDropsTheTwentyFirstAndReusesTheLowestFreeSlot) {
    auto scene = MakeStage(stage::OpenField());
    Bomb prototype; // no handlers of its own
    for (int i = 0; i < 21; ++i) {
        prototype.x = 100 + i;
        scene->AddBomb(prototype);
    }
    for (int i = 0; i < LevelScene::BombCount; ++i) {
        EXPECT_TRUE(scene->bombs[i].inUse);
        EXPECT_EQ(scene->bombs[i].x, 100 + i);
    }
    EXPECT_FALSE(prototype.inUse);

    scene->bombs[7].inUse = false;
    scene->bombs[12].inUse = false;
    prototype.x = 500;
    scene->AddBomb(prototype);
    EXPECT_EQ(scene->bombs[7].x, 500);
    EXPECT_FALSE(scene->bombs[12].inUse);

    // The copy carries the stage's handlers: its explosion lands in the effects, with its sound.
    harness.ClearTrace();
    scene->bombs[7].Explode();
    ASSERT_NE(scene->effects[0], nullptr);
    EXPECT_EQ(scene->effects[1], nullptr);
    EXPECT_EQ(Plays(SoundSlot::Blast), 1);
    EXPECT_EQ(scene->bombs[7].OnTileGet_ThisCall(3, 11).type, 3);
}

TEST_F(StageTest, KetchapPoolDropsTheHundredAndTwentyFirst) {
    auto scene = MakeStage(stage::OpenField());
    KetchapBall ball;
    for (int i = 0; i < LevelScene::KetchapCount + 1; ++i) {
        ball.x = i;
        scene->AddKetchap(ball);
    }
    EXPECT_EQ(scene->ketchapBalls[LevelScene::KetchapCount - 1].x, LevelScene::KetchapCount - 1);
    scene->ketchapBalls[30].inUse = false;
    ball.x = 999;
    scene->AddKetchap(ball);
    EXPECT_EQ(scene->ketchapBalls[30].x, 999);
    EXPECT_EQ(scene->ketchapBalls[30].OnTileGet_ThisCall(0, 11).type, 3);
}

TEST_F(StageTest, FullSlotArraysDeleteTheNewObjectAtOnce) {
    auto scene = MakeStage(stage::OpenField());
    int effectsDeleted = 0;
    int itemsDeleted = 0;
    for (int i = 0; i < LevelScene::EffectCount; ++i)
        scene->AddExplosionEffect(new CountedEffect(&effectsDeleted));
    for (int i = 0; i < LevelScene::ItemCount; ++i)
        scene->AddItem(new CountedItem(&itemsDeleted));
    for (int i = 0; i < LevelScene::LabelCount; ++i)
        scene->AddLabel(new GameLabel(0, 0, i));
    EXPECT_EQ(effectsDeleted, 0);
    EXPECT_EQ(itemsDeleted, 0);

    auto* lastEffect = new CountedEffect(&effectsDeleted);
    scene->AddExplosionEffect(lastEffect);
    EXPECT_EQ(effectsDeleted, 1);
    scene->AddItem(new CountedItem(&itemsDeleted));
    EXPECT_EQ(itemsDeleted, 1);
    scene->AddLabel(new GameLabel(0, 0, 99)); // freed at once; the sanitizer build would see a leak
    EXPECT_EQ(scene->labels[LevelScene::LabelCount - 1]->value, LevelScene::LabelCount - 1);

    // A stored item falls against the stage's map.
    EXPECT_EQ(scene->items[0]->OnTileGet_ThisCall(0, 11).type, 3);

    scene.reset();
    EXPECT_EQ(effectsDeleted, LevelScene::EffectCount + 1);
    EXPECT_EQ(itemsDeleted, LevelScene::ItemCount + 1);
}

TEST_F(StageTest, DeletingTheStageLeavesEnemiesToTheMapAndStopsTheMusic) {
    auto rows = stage::OpenField();
    rows[10][8] = 'M';
    auto scene = MakeStage(rows);
    Frame(*scene);
    ASSERT_NE(scene->enemies[0], nullptr);
    int effectsDeleted = 0;
    scene->AddExplosionEffect(new CountedEffect(&effectsDeleted));
    // A fade that already stopped the music does not spare the stop at the end.
    for (int i = 0; i < 25; ++i)
        scene->FadeOut(0);
    harness.ClearTrace();
    scene.reset(); // the map frees the Moai once; a second free would stop the sanitizer build
    EXPECT_EQ(effectsDeleted, 1);
    EXPECT_EQ(harness.TraceCount("StopSoundMem " + Sound(1)), 1);
    EXPECT_EQ(harness.TraceCount("StopSoundMem " + Sound(SoundSlot::Cannon)), 1);
}

TEST(StageSoundPan, ByTheUnitsPlaceOnScreen) {
    const int cases[][2] = {{320, 0},    {323, 1},     {317, -1},    {321, 0},          {322, 0},
                            {318, 0},    {319, 0},     {0, -127},    {640, 127},        {960, 255},
                            {5000, 255}, {-320, -255}, {-900, -255}, {2147480000, 255}, {-2147483000, -255}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelScene::SoundPan(c[0], 0), c[1]) << c[0];
        EXPECT_EQ(LevelScene::SoundPan(c[0] + 1000, 1000), c[1]) << c[0];
    }
}

TEST_F(StageTest, PositionedSoundsArePannedOnlyInBrisel) {
    auto scene = MakeStage(stage::OpenField(40));
    Bomb bomb;
    bomb.x = 1000; // the view starts at 0: 1000 - 320 = 680 → 271 → 255
    harness.ClearTrace();
    scene->AddSound(bomb, GameResourse::Instance().sound[SoundSlot::Blast]);
    const std::string handle = Sound(SoundSlot::Blast);
    EXPECT_EQ(harness.TraceCount("ChangePanSoundMem 255 " + handle), kBrisel ? 1 : 0);
    EXPECT_EQ(harness.TraceCount("ChangePanSoundMem"), kBrisel ? 1 : 0);
    EXPECT_EQ(harness.TraceCount("ChangeVolumeSoundMem 255 " + handle), 1);
    EXPECT_EQ(Plays(SoundSlot::Blast), 1);
}

TEST_F(StageTest, MusicFadesByItsVolumeTable) {
    auto scene = MakeStage(stage::OpenField());
    const std::string handle = Sound(1);
    harness.ClearTrace();
    for (int i = 0; i < 27; ++i)
        scene->FadeOut(0);
    std::vector<std::string> volumes;
    for (const std::string& line : harness.Trace()) {
        if (line.find(handle) == std::string::npos) continue;
        volumes.push_back(line.substr(line.find(' ') + 1));
    }
    std::vector<std::string> expected;
    for (const int v : {244, 234, 224, 214, 204, 193, 183, 173, 163, 153, 142, 132,
                        122, 112, 102, 91,  81,  71,  61,  51,  40,  30,  20,  10})
        expected.push_back("ChangeVolumeSoundMem " + std::to_string(v) + " " + handle);
    expected.push_back("StopSoundMem " + handle);
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(scene->GetFadeLevel(), 0);

    // From level 15 the fade-in reaches full volume on its 10th call; the 11th only clamps.
    while (scene->GetFadeLevel() < 15)
        scene->FadeIn(15);
    harness.ClearTrace();
    for (int i = 0; i < 10; ++i)
        scene->FadeIn(25);
    ASSERT_FALSE(harness.TraceLines("ChangeVolumeSoundMem").empty());
    EXPECT_NE(harness.TraceLines("ChangeVolumeSoundMem").back().find("ChangeVolumeSoundMem 255 " + handle),
              std::string::npos);
    EXPECT_EQ(harness.TraceCount("ChangeVolumeSoundMem"), 10);
    scene->FadeIn(25);
    EXPECT_EQ(harness.TraceCount("ChangeVolumeSoundMem"), 10);
    EXPECT_EQ(harness.TraceCount("PlaySoundMem"), 0); // a stopped music is not restarted
}

} // namespace
