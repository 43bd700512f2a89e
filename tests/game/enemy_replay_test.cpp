// A headless run of the enemies and the boss on a small stage, driven as the stage drives them:
// with the same seed the calls they make are the same frame for frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Boss.h"
#include "DxLib.h"
#include "Enemies.h"
#include "GameHarness.h"
#include "Player.h"
#include "enemy_fixture.h"

namespace {

using enemies::EnemyStage;

const std::vector<std::string> kStage = {
    "1..................1", "1..................1", "1..................1",
    "1..................1", "1.......22.........1", "11111111111111111111",
};

// Every platform call and every object handed to the stage over 1200 frames, as text.
std::vector<std::string> RunStage(int seed) {
    exbtest::HarnessOptions options;
    options.loadResources = false;
    options.seed = seed;
    exbtest::GameHarness harness(options);
    EXPECT_TRUE(harness.Started());
    auto& graph = GameResourse::Instance().graph;
    for (int slot = 0; slot < GameResourse::GraphCount; ++slot)
        graph[slot] = 1000 + slot;
    SRand(0); // the fixed seed replaces it

    EnemyStage stage(kStage);
    Zuvivad zuvivad;
    Moai moai;
    GyuttoE gyutto;
    EnemyBase* kinds[] = {&zuvivad, &moai, &gyutto};
    const int homes[] = {128, 700, 1000};
    for (int i = 0; i < 3; ++i) {
        stage.Bind(*kinds[i]);
        kinds[i]->x = homes[i];
        kinds[i]->y = 192;
    }
    Boss boss;
    boss.AddHandlerOnTileGet(&stage.map, &Map::GetMapChip);
    boss.AddHandlerOnSoundAdd(&stage, &EnemyStage::AddSound);
    boss.AddHandler(&stage, &EnemyStage::AddBomb);
    boss.x = 900;
    boss.y = 100;
    Player hero;
    hero.y = 256;

    std::vector<std::string> record;
    for (int frame = 0; frame < 1200; ++frame) {
        hero.x = 64 + (frame * 3) % 1000; // sweeps the stage again and again
        hero.isKetchap = (frame / 90) % 3 == 1;
        if (frame == 30) boss.active = true;

        boss.OnPlayerAttack(hero);
        boss.Update();
        for (Bomb& bomb : stage.bombs) {
            bomb.Update();
            if (!boss.IsDisappearing()) boss.OnBombAttack(bomb);
        }
        if (frame % 200 == 199) boss.Damage(60);
        for (EnemyBase* enemy : kinds) {
            if (enemy->IsDead()) continue;
            enemy->Update();
            if (!enemy->IsDisappearing()) enemy->OnPlayerAttack(hero);
        }
        if (frame == 400) {
            zuvivad.Damage(60);
            zuvivad.Explode(0);
        }
        if (frame == 500) moai.Damage(60);

        for (EnemyBase* enemy : kinds)
            if (!enemy->IsDead()) enemy->Draw(0, 0);
        if (!boss.IsDead()) boss.Draw(0, 0);
        boss.DrawStatus();
        ScreenFlip();

        record.push_back("frame " + std::to_string(frame) + " boss " + std::to_string(boss.x) + "," +
                         std::to_string(boss.y) + " phase " + std::to_string(boss.phase) + " log " +
                         std::to_string(stage.log.size()));
    }
    for (const std::string& line : harness.Trace())
        record.push_back(line);
    for (const std::string& entry : stage.log)
        record.push_back(entry);
    for (const auto& item : stage.items)
        record.push_back("item type " + std::to_string(item->type));
    return record;
}

TEST(EnemyReplayTest, TheSameSeedGivesTheSameRunFrameForFrame) {
    const std::vector<std::string> first = RunStage(31337);
    const std::vector<std::string> second = RunStage(31337);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "line " << i;

    // The run exercises what it claims to: throws, jumps, kills and the drawing.
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : first)
            n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_GT(count("bomb"), 0);
    EXPECT_GT(count("sound 3"), 0);
    EXPECT_GT(count("sound 5"), 0);
    EXPECT_GT(count("DrawGraph"), 1000);
    EXPECT_GT(count("Rud Uzazoza"), 1000);

    // Another seed takes the boss elsewhere.
    EXPECT_NE(RunStage(4711), first);
}

} // namespace
