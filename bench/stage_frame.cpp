// One stage frame with every pool as full as it can be: 30 enemies, 20 bombs, 120 ketchup balls,
// 30 explosion effects and 30 labels, on the headless software renderer. Between iterations (not
// timed) whatever the frame used up is put back, so every measured frame is equally busy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#include "Bomb.h"
#include "DxLib.h"
#include "EffectBase.h"
#include "Enemies.h"
#include "GameLabel.h"
#include "GameMain.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "PlatformAutomation.h"

namespace {

constexpr int kGroundY = 640; // the meadow's ground row, where the hero starts
constexpr int kImmortal = 1000000000;

class BusyStage {
public:
    BusyStage() : level(nullptr, LevelScene::Normal) {
        level.Initialize();
        for (int i = 0; i < LevelScene::EnemyCount; ++i) {
            enemies.push_back(std::make_unique<Zuvivad>());
        }
        TopUp();
    }

    // Puts back what the last frame used up; the enemies and the hero never die.
    void TopUp() {
        level.player.hp = kImmortal;
        for (int i = 0; i < LevelScene::EnemyCount; ++i) {
            EnemyBase& enemy = *enemies[static_cast<size_t>(i)];
            enemy.hp = kImmortal;
            if (level.enemies[i] == nullptr) {
                enemy.x = 96 + 16 * i;
                enemy.y = kGroundY;
                level.AddEnemy(&enemy);
            }
        }
        for (int i = 0; i < LevelScene::BombCount; ++i) {
            if (!level.bombs[i].inUse) {
                Bomb bomb;
                bomb.x = 64 + 24 * i;
                bomb.y = 300 + (i % 5) * 40;
                bomb.vx = (i % 2) != 0 ? 3 : -3;
                level.AddBomb(bomb);
            }
        }
        for (int i = 0; i < LevelScene::KetchapCount; ++i) {
            if (!level.ketchapBalls[i].inUse) {
                KetchapBall ball;
                ball.x = 64 + (i * 37) % 512;
                ball.y = 100 + (i * 13) % 400;
                ball.vx = (i % 3) - 1;
                ball.vy = -2;
                level.AddKetchap(ball);
            }
        }
        for (int i = 0; i < LevelScene::EffectCount; ++i) {
            if (level.effects[i] == nullptr) {
                auto* effect = new ExplosionEffect();
                effect->x = 80 + 18 * i;
                effect->y = 500;
                level.AddExplosionEffect(effect);
            }
        }
        for (int i = 0; i < LevelScene::LabelCount; ++i) {
            if (level.labels[i] == nullptr) {
                level.AddLabel(new GameLabel(60 + 18 * i, 560, 100 * (i + 1)));
            }
        }
    }

    // Objects in the pools (of 230 at most); a counter shows it, to prove the frames are busy.
    int Count() const {
        int count = 0;
        for (int i = 0; i < LevelScene::EnemyCount; ++i)
            count += level.enemies[i] != nullptr ? 1 : 0;
        for (const Bomb& bomb : level.bombs)
            count += bomb.inUse ? 1 : 0;
        for (const KetchapBall& ball : level.ketchapBalls)
            count += ball.inUse ? 1 : 0;
        for (EffectBase* effect : level.effects)
            count += effect != nullptr ? 1 : 0;
        for (GameLabel* label : level.labels)
            count += label != nullptr ? 1 : 0;
        return count;
    }

    LevelScene level;

private:
    // The placed enemies belong to the map in the game; here to the benchmark.
    std::vector<std::unique_ptr<EnemyBase>> enemies;
};

void StartPlatform() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    if (chdir(EXB_BENCH_DATA_DIR) != 0) {
        std::perror(EXB_BENCH_DATA_DIR);
        std::exit(1);
    }
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetUnpaced(true);
    if (DxLib_Init() != 0) {
        std::exit(1);
    }
    SetDrawScreen(DX_SCREEN_BACK);
    SetUpDefaultFont();
    InputManager::Instance().InitializeData();
    GameResourse::Instance().InitializeResourses();
}

// Runs step on a stage whose pools are topped up again, untimed, before every iteration.
template <typename Step> void RunBusyStage(benchmark::State& state, Step step) {
    StartPlatform();
    BusyStage stage;
    long pooled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.TopUp();
        pooled += stage.Count();
        state.ResumeTiming();
        step(stage.level);
    }
    state.counters["pooled"] =
        benchmark::Counter(static_cast<double>(pooled), benchmark::Counter::kAvgIterations);
}

// As the frame loop runs it: input, update, clear, draw, flip.
void BM_StageFrame(benchmark::State& state) {
    RunBusyStage(state, [](LevelScene& level) {
        InputManager::Instance().Update();
        level.Update();
        ClearDrawScreen();
        level.Draw();
        ScreenFlip();
    });
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StageUpdate(benchmark::State& state) {
    RunBusyStage(state, [](LevelScene& level) { level.Update(); });
}
BENCHMARK(BM_StageUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
