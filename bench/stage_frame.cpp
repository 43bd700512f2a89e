// One stage frame with every pool full and every pooled object in the camera's view: 30 enemies,
// 20 bombs, 120 ketchup balls, 10 items, 30 explosion effects and 30 labels around the hero, on
// the meadow's ground, drawn by the headless software renderer. Between iterations (not timed)
// every object is put back where it was, so each measured frame draws the same busy picture.
// Two frame variants: the flip as it runs headless (no present), and the same with the present a
// window needs (the back buffer copied onto the window's surface and shown).
// EXB_BENCH_PICTURE=path saves the picture of the first frame as PNG.
#include <benchmark/benchmark.h>

#include <SDL.h>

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
#include "graphics/Graphics.h"
#include "InputManager.h"
#include "ItemBase.h"
#include "LevelScene.h"
#include "PlatformAutomation.h"

namespace {

constexpr int kImmortal = 1000000000;
// The view: the meadow's ground (map row 11, y 704) shows at screen row 376; the hero stands on
// it at screen row 312, the lower edge of the band in which the camera leaves him.
constexpr int kCameraY = 328;
constexpr int kHeroX = 288;
constexpr int kHeroY = 640;

// World y of a screen row.
constexpr int World(int screenY) {
    return screenY + kCameraY;
}

class BusyStage {
public:
    BusyStage() : level(nullptr, LevelScene::Normal) {
        level.Initialize();
        for (int i = 0; i < LevelScene::EnemyCount; ++i) {
            if (i % 2 == 0)
                enemies.push_back(std::make_unique<Zuvivad>());
            else
                enemies.push_back(std::make_unique<Moai>());
        }
        Reset();
    }

    // Puts every object back in place and refills what the last frame used up; nothing dies.
    void Reset() {
        level.player.hp = kImmortal;
        level.player.x = kHeroX;
        level.player.y = kHeroY;
        level.offsetY = kCameraY;
        ResetEnemies();
        ResetBombs();
        ResetBalls();
        ResetItems();
        ResetEffects();
        ResetLabels();
    }

    // Objects in the pools (of 240 at most); a counter shows it, to prove the frames are busy.
    int Count() const {
        int count = 0;
        for (EnemyBase const* enemy : level.enemies)
            count += enemy != nullptr ? 1 : 0;
        for (const Bomb& bomb : level.bombs)
            count += bomb.inUse ? 1 : 0;
        for (const KetchapBall& ball : level.ketchapBalls)
            count += ball.inUse ? 1 : 0;
        for (ItemBase const* item : level.items)
            count += item != nullptr ? 1 : 0;
        for (EffectBase const* effect : level.effects)
            count += effect != nullptr ? 1 : 0;
        for (GameLabel const* label : level.labels)
            count += label != nullptr ? 1 : 0;
        return count;
    }

    LevelScene level;

private:
    // Along the ground, overlapping, the hero among them; Zuvivad and Moai in turn.
    void ResetEnemies() {
        for (int i = 0; i < LevelScene::EnemyCount; ++i) {
            EnemyBase& enemy = *enemies[static_cast<size_t>(i)];
            if (level.enemies[i] != &enemy) {
                bool pooled = false;
                for (EnemyBase const* slot : level.enemies)
                    pooled = pooled || slot == &enemy;
                if (!pooled) level.AddEnemy(&enemy);
            }
            enemy.hp = kImmortal;
            enemy.disappearCounter = 0;
            enemy.x = 64 + 18 * i;
            enemy.y = kHeroY;
            enemy.vx = 0;
            enemy.vy = 0;
        }
    }

    // A row under the balls, flying left and right.
    void ResetBombs() {
        for (const Bomb& bomb : level.bombs) {
            if (!bomb.inUse) level.AddBomb(Bomb{});
        }
        for (int i = 0; i < LevelScene::BombCount; ++i) {
            Bomb& bomb = level.bombs[i];
            bomb.life = 1;
            bomb.frame = 0;
            bomb.gravity = false;
            bomb.x = 32 * i;
            bomb.y = World(92);
            bomb.vx = (i % 2) != 0 ? 3 : -3;
            bomb.vy = 0;
        }
    }

    // Five rows of 24 at the top of the screen.
    void ResetBalls() {
        for (const KetchapBall& ball : level.ketchapBalls) {
            if (!ball.inUse) level.AddKetchap(KetchapBall{});
        }
        for (int i = 0; i < LevelScene::KetchapCount; ++i) {
            KetchapBall& ball = level.ketchapBalls[i];
            ball.life = 1;
            ball.floorCount = 0;
            ball.stuck = false;
            ball.x = 10 + 26 * (i % 24);
            ball.y = World(10 + 18 * (i / 24));
            ball.vx = (i % 3) - 1;
            ball.vy = -2;
        }
    }

    // A row of every kind under the bombs, falling.
    void ResetItems() {
        for (ItemBase const* item : level.items) {
            if (item == nullptr) level.AddItem(new ItemBase());
        }
        for (int i = 0; i < LevelScene::ItemCount; ++i) {
            ItemBase& item = *level.items[i];
            item.alive = true;
            item.type = static_cast<ItemType>(i % ItemTypeCount);
            item.x = 64 * i;
            item.y = World(160);
            item.vy = 0;
        }
    }

    // A row over the enemies' heads, at every stage of the explosion.
    void ResetEffects() {
        for (EffectBase const* effect : level.effects) {
            if (effect == nullptr) level.AddExplosionEffect(new ExplosionEffect());
        }
        for (int i = 0; i < LevelScene::EffectCount; ++i) {
            auto& effect = static_cast<ExplosionEffect&>(*level.effects[i]);
            effect.frame = i % ExplosionEffect::Life;
            effect.x = 20 + 21 * i;
            effect.y = World(260);
        }
    }

    // Three rows over the ground: score labels and item labels in turn.
    void ResetLabels() {
        for (int i = 0; i < LevelScene::LabelCount; ++i) {
            if (level.labels[i] != nullptr) continue;
            GameLabel* label = i % 2 == 0 ? new GameLabel(0, 0, 100 * (i + 1))
                                          : new GameLabel(0, 0, static_cast<ItemType>(i % ItemTypeCount));
            level.AddLabel(label);
        }
        for (int i = 0; i < LevelScene::LabelCount; ++i) {
            GameLabel& label = *level.labels[i];
            label.age = i % GameLabel::Life;
            label.x = 8 + 63 * (i % 10);
            label.y = World(384 + 28 * (i / 10));
            label.vy = -10;
        }
    }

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

// The picture of a frame, saved once when EXB_BENCH_PICTURE asks for it.
void SavePicture() {
    static bool saved = false;
    const char* path = std::getenv("EXB_BENCH_PICTURE");
    if (saved || path == nullptr || *path == '\0') return;
    saved = true;
    if (!PlatformAutomation::SaveScreenshot(path))
        std::fprintf(stderr, "%s: cannot save the picture\n", path);
}

// Whether the window's surface shows exactly the back buffer: proof that the present did its work.
bool WindowShowsBackBuffer() {
    std::vector<std::uint32_t> back;
    int width = 0, height = 0;
    SDL_Window* window = SDL_RenderGetWindow(Platform::Graphics::Renderer());
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr || !Platform::Graphics::ReadBackBuffer(back, &width, &height) ||
        surface->w != width || surface->h != height || surface->format->BytesPerPixel != 4)
        return false;
    SDL_LockSurface(surface);
    bool same = true;
    for (int y = 0; y < height && same; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width && same; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            same = ((static_cast<std::uint32_t>(r) << 16) | (g << 8) | b) ==
                   (back[static_cast<size_t>(y) * width + x] & 0xFFFFFFu);
        }
    }
    SDL_UnlockSurface(surface);
    return same;
}

// Runs step on a stage put back in place, untimed, before every iteration.
template <typename Step> void RunBusyStage(benchmark::State& state, Step step) {
    StartPlatform();
    BusyStage stage;
    long pooled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.Reset();
        pooled += stage.Count();
        state.ResumeTiming();
        step(stage.level);
    }
    state.counters["pooled"] =
        benchmark::Counter(static_cast<double>(pooled), benchmark::Counter::kAvgIterations);
}

// As the frame loop runs it headless: input, update, clear, draw, flip (nothing shown).
void BM_StageFrame(benchmark::State& state) {
    RunBusyStage(state, [](LevelScene& level) {
        InputManager::Instance().Update();
        level.Update();
        ClearDrawScreen();
        level.Draw();
        SavePicture();
        ScreenFlip();
    });
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with the present of a window's flip: the software renderer copies the back buffer onto
// the window's surface and shows it (the dummy video driver's surface stands for the window's).
void BM_StageFramePresented(benchmark::State& state) {
    bool checked = false;
    RunBusyStage(state, [&](LevelScene& level) {
        InputManager::Instance().Update();
        level.Update();
        ClearDrawScreen();
        level.Draw();
        Platform::Graphics::PrepareWindowPicture();
        Platform::Graphics::ShowWindowPicture();
        if (!checked) {
            checked = true;
            if (!WindowShowsBackBuffer()) state.SkipWithError("the present did not show the back buffer");
        }
        ScreenFlip();
    });
}
BENCHMARK(BM_StageFramePresented)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StageUpdate(benchmark::State& state) {
    RunBusyStage(state, [](LevelScene& level) { level.Update(); });
}
BENCHMARK(BM_StageUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
