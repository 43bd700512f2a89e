// The playable stage: the tile map, the hero, the boss, the placed enemies and every pooled
// projectile, item, effect and label, with the camera, the spawner, the frame's update order
// and the pause, game-over and game-clear states.
#pragma once

#include <string>

#include "Bomb.h"
#include "Boss.h"
#include "Map.h"
#include "Player.h"
#include "Rectangle.h"
#include "SceneBase.h"

class EffectBase;
class EnemyBase;
class GameLabel;
class ItemBase;
class Music;
class UnitBase;

class LevelScene : public Scene {
public:
    enum Option : int {
        Normal = 0,
        Hard = 1,
        Unlimited = 2,
        ClumsyDemo = 3,
    };

    // How the stage files' row values are taken: Brisel reads one "%d," after another across
    // line ends, BriselSub reads each row's line and takes its whitespace-separated numbers.
    enum class ValueReading { Formatted, LineStream };

    static constexpr int BombCount = 20;
    static constexpr int KetchapCount = 120;
    static constexpr int EnemyCount = 30;
    static constexpr int ItemCount = 10;
    static constexpr int EffectCount = 30;
    static constexpr int LabelCount = 30;

    static constexpr int ActiveMargin = 192; // the active area reaches this far past the screen
    // A tile file asking for more cells than this is refused (the map stays empty); the stage
    // is a few thousand cells.
    static constexpr long long MaxCells = 1000000;

    static constexpr int JingleFrame = 63;
    static constexpr int EndRequestFrame = 900;

    LevelScene(SceneManager* manager, Option option);
    ~LevelScene() override;

    bool Initialize() override;
    void Update() override;
    void Draw() override;
    void FadeIn(int max) override;
    void FadeOut(int min) override;

    // Handlers of the hero, the boss, the pooled bombs and the spawned enemies.
    void AddBomb(Bomb const& bomb);
    void AddKetchap(KetchapBall const& ball);
    void BossActivate();
    void AddLabel(GameLabel* label);
    void AddExplosionEffect(EffectBase* effect);
    void AddItem(ItemBase* item);
    void AddSound(UnitBase& unit, Music& sound);
    // The stereo pan of a sound made by a unit whose left edge is at unitX in the world.
    static int SoundPan(int unitX, int offsetX);

    // Stage files; false only when the file cannot be opened.
    bool LoadTileFile(std::string const& path);
    bool LoadEnemyFile(std::string const& path);
    bool LoadTileFile(std::string const& path, ValueReading reading);
    bool LoadEnemyFile(std::string const& path, ValueReading reading);

    // The camera; every call may move the stored vertical offset.
    void GetOffset(int* x, int* y);
    static Rectangle_t ActiveArea(int offsetX, int offsetY);
    void Update_AddEnemy(Rectangle_t& area);
    bool AddEnemy(EnemyBase* enemy);

    void Update_Normal();
    void Update_Boss();
    void Update_Pause();
    void Update_GameOver();
    void Update_GameClear();
    void Draw_Pause();
    void Draw_GameOver(int offsetX, int offsetY);
    void Draw_GameClear(int offsetX, int offsetY);

    // The damage a hit of the hero's side deals to an enemy or the boss.
    int BombDamage() const { return hard ? 30 : 60; }
    int KetchapDamage() const { return hard ? 1 : 2; }

    // Laid out as the stage keeps them; the tutorial, the demonstration and the tests read them.
    Bomb bombs[BombCount];
    KetchapBall ketchapBalls[KetchapCount];
    EnemyBase* enemies[EnemyCount] = {};
    ItemBase* items[ItemCount] = {};
    EffectBase* effects[EffectCount] = {};
    GameLabel* labels[LabelCount] = {};
    Map map;
    Player player;
    Boss boss;
    int offsetY = 0;
    int frameCount = 0;
    int stateTimer = 0;
    int state = 0; // 0 playing, 1 game over, 2 game clear
    Option option;
    bool paused = false;
    int pauseCursor = 0;
    bool hard = false;

private:
    // Sound played once at full volume, not positioned.
    static void PlaySound(int slot);
    void Update_Enemies(Rectangle_t const& heroRect, Rectangle_t const& area);
    void Update_Bombs(Rectangle_t const& heroRect, Rectangle_t const& area);
    void Update_Ketchap(Rectangle_t const& area);
    void Update_Items(Rectangle_t const& heroRect, Rectangle_t const& area);
    void Update_Effects();
    void Update_Labels();
    // Score and label of a kill worth points × factor.
    void Score(EnemyBase const& enemy, int factor);
    void Update_End(int jingle, SceneType next);

    bool gridsMade = false; // the tile file made the map's grids
};
