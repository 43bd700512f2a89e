// Authoring aid for scripted play-throughs: runs BriselSub's start-up and frame loop exactly as
// the executable does (EXB_INPUT, EXB_SEED, EXB_FRAMES and the other controls come from the
// environment) and prints the stage's state while a stage is the current scene.
//
//   EXB_HEADLESS=1 EXB_UNPACED=1 EXB_SEED=3 EXB_INPUT=map/playthrough.dat EXB_FRAMES=3000
//   playsim [every N] [from F] [enemies] [warp F X Y] [bot F]
//
// Run it in the game directory. One line per printed frame:
//   f<flip> hero x,y v vx,vy g<onGround> hp bombs ketchup score cam x,y st<state> boss ...
// "enemies" adds the live enemies within two screens of the hero and the bombs in play; "warp"
// puts the hero at (X, Y) after frame F, to try out a later section before the way there is done;
// "bot F" lets a simple fighter take the keys from flip F on (see BossFighter).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DxLib.h"
#include "EnemyBase.h"
#include "GameMain.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "PlatformAutomation.h"
#include "SceneManager.h"

namespace {

struct Options {
    long every = 1;
    long from = 0;
    bool enemies = false;
    long botFrame = -1;  // from this flip on, a simple fighter plays the boss and prints its keys
    long warpFrame = -1; // trying out a later section: the hero is put at (warpX, warpY) then
    int warpX = 0;
    int warpY = 0;
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "every" && i + 1 < argc)
            options.every = std::max(1L, std::atol(argv[++i]));
        else if (word == "from" && i + 1 < argc)
            options.from = std::atol(argv[++i]);
        else if (word == "enemies")
            options.enemies = true;
        else if (word == "bot" && i + 1 < argc)
            options.botFrame = std::atol(argv[++i]);
        else if (word == "warp" && i + 3 < argc) {
            options.warpFrame = std::atol(argv[++i]);
            options.warpX = std::atoi(argv[++i]);
            options.warpY = std::atoi(argv[++i]);
        } else
            std::fprintf(stderr, "playsim: unknown argument %s\n", argv[i]);
    }
    return options;
}

void PrintStage(long flip, LevelScene& scene, bool enemies) {
    int camX = 0;
    int camY = 0;
    const int storedY = scene.offsetY;
    scene.GetOffset(&camX, &camY);
    scene.offsetY = storedY; // printing must not move the camera
    const Player& hero = scene.player;
    const Boss& boss = scene.boss;
    std::printf("f%ld hero %d,%d v %d,%d g%d hp%d b%d k%d s%d inv%d cam %d,%d st%d", flip, hero.x, hero.y,
                hero.vx, hero.vy, hero.onGround ? 1 : 0, hero.hp, hero.bombCount, hero.ketchapAmount,
                hero.score, hero.invincibleFrames, camX, camY, scene.state);
    if (boss.active || boss.disappearCounter > 0)
        std::printf(" boss %d,%d hp%d ph%d t%d inv%d dis%d", boss.x, boss.y, boss.hp,
                    static_cast<int>(boss.phase), boss.phaseTimer, boss.invincibleFrames,
                    boss.disappearCounter);
    int live = 0;
    for (EnemyBase* enemy : scene.enemies)
        live += enemy != nullptr ? 1 : 0;
    std::printf(" live%d", live);
    if (enemies) {
        for (EnemyBase* enemy : scene.enemies) {
            if (enemy != nullptr && std::abs(enemy->x - hero.x) < 1280 && std::abs(enemy->y - hero.y) < 960)
                std::printf(" [%d,%d hp%d d%d]", enemy->x, enemy->y, enemy->hp, enemy->disappearCounter);
        }
        for (const Bomb& bomb : scene.bombs) {
            if (bomb.inUse) std::printf(" (bomb %d,%d v%d)", bomb.x, bomb.y, bomb.vx);
        }
    }
    std::printf("\n");
}

// Keeps the cannon firing at the boss from close by and jumps over its bombs at the hero's
// height. Its key changes are printed as explicit events of the recording syntax ("F,K,S"), to be
// pasted into a recording and replayed.
class BossFighter {
public:
    void Step(long flip, const LevelScene& scene) {
        const Player& hero = scene.player;
        const int dx = (scene.boss.x + 32) - (hero.x + 32);
        bool left = false;
        bool right = false;
        if (dx > 24)
            right = true;
        else if (dx < -24)
            left = true;
        else if (dx > 0 && hero.direction == 0)
            right = true;
        else if (dx < 0 && hero.direction == 1)
            left = true;
        bool jump = false;
        for (const Bomb& bomb : scene.bombs) {
            if (!bomb.inUse || bomb.harmsEnemies || bomb.y + 64 <= hero.y || bomb.y >= hero.y + 64) continue;
            const int gap = bomb.vx > 0 ? (hero.x + 16) - (bomb.x + 64) : bomb.x - (hero.x + 48);
            jump |= gap > 0 && gap < 140 && (bomb.vx > 0) == (bomb.x < hero.x);
        }
        Set(flip, 203, left);
        Set(flip, 205, right);
        Set(flip, 45, jump && hero.onGround && !held[45]);
        Set(flip, 44, scene.state == 0);
    }

private:
    void Set(long flip, int key, bool down) {
        if (held[key] == down) return;
        held[key] = down;
        PlatformAutomation::SetInjectedKey(key, down);
        std::printf("bot %ld,%d,%d\n", flip, key, down ? 1 : 0);
    }

    bool held[256] = {};
};

} // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    ChangeWindowMode(TRUE);
    SetGraphMode(640, 480, 32, 60);
    if (DxLib_Init() != 0) return 1;
    SetDrawScreen(DX_SCREEN_BACK);
    SetUpDefaultFont();
    InputManager::Instance().InitializeData();
    GameResourse::Instance().InitializeResourses();
    int exitCode = 0;
    {
        SceneManager manager;
        SRand(0); // EXB_SEED replaces it
        SceneType lastRequest = SceneType_None;
        BossFighter fighter;
        while (ProcessLoop() == 0) {
            manager.Update();
            manager.Draw();
            const long flip = PlatformAutomation::GetFlipCount();
            if (manager.GetRequestedScene() != lastRequest) {
                lastRequest = manager.GetRequestedScene();
                std::printf("f%ld request %d\n", flip, static_cast<int>(lastRequest));
            }
            if (auto* scene = dynamic_cast<LevelScene*>(manager.GetCurrentScene())) {
                if (flip == options.warpFrame) {
                    scene->player.x = options.warpX;
                    scene->player.y = options.warpY;
                    scene->player.prevY = options.warpY;
                    scene->offsetY = std::max(0, options.warpY - 240); // the camera follows only steps
                }
                if (flip >= options.from && flip % options.every == 0)
                    PrintStage(flip, *scene, options.enemies);
            }
            ScreenFlip();
            if (options.botFrame >= 0 && PlatformAutomation::GetFlipCount() >= options.botFrame)
                if (auto* scene = dynamic_cast<LevelScene*>(manager.GetCurrentScene()))
                    fighter.Step(PlatformAutomation::GetFlipCount(), *scene);
        }
    }
    GameResourse::Instance().DisposeResourses();
    DxLib_End();
    return exitCode;
}
