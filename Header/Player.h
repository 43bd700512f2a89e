// The hero of a stage: walks, jumps, throws bombs on a short press of the attack key and fires
// the ketchup cannon while it is held; meets the tile map in two passes and raises the stage's
// bomb, ketchup and boss-trigger handlers.
#pragma once

#include "Bomb.h"
#include "Handler.h"
#include "ItemBase.h"
#include "Rectangle.h"
#include "UnitBase.h"

class GameLabel;

class Player : public UnitBase {
public:
    // Key codes read through the input manager's replay-aware queries.
    static constexpr int AttackKey = 44; // Z
    static constexpr int JumpKey = 45;   // X
    static constexpr int UpKey = 200;
    static constexpr int LeftKey = 203;
    static constexpr int RightKey = 205;
    static constexpr int DownKey = 208;

    static constexpr int CannonHoldFrames = 10; // a hold this long fires instead of throwing
    static constexpr int ThrowPoseFrames = 16;
    static constexpr int InvincibleAfterHit = 180;
    static constexpr int MaxWalkSpeed = 4;
    static constexpr int MaxFallSpeed = 12;
    static constexpr int JumpSpeed = 18;

    Player() = default;
    // Ends the cannon's loop, sounding or not.
    ~Player() override;
    Player(Player const&) = delete;
    Player& operator=(Player const&) = delete;

    // One frame of the hero.
    void UpDate();
    // Moves by (vx, vy) against the tile map: horizontally, then vertically.
    void CollideCheck();
    // Ignored while invincible.
    void Damage(int amount);

    bool IsDead() const { return hp < 1; }
    bool IsKetchap() const { return isKetchap; }
    // The middle 32 pixels of the frame over its whole height.
    Rectangle_t GetRectangle() const { return Rectangle_t(x + 16, y, width - 32, height); }
    // The vertical step of the latest UpDate; y itself before the first.
    int GetDletaY() const { return y - prevY; }
    int GetX() const override;

    void Draw(int offsetX, int offsetY) const;
    // The panel in the screen's top-left corner: hit points, bombs, ketchup and score.
    void DrawStatus() const;
    // Refills or raises a stock by the item's kind, with its sound.
    void OnItemGet(ItemBase const& item);

    // Bomb thrown: answered by LevelScene::AddBomb.
    template <class T> bool AddHandler(T* target, void (T::*function)(Bomb const&)) {
        bombHandler.Set(target, function);
        return true;
    }
    // Ketchup ball shot: answered by LevelScene::AddKetchap.
    template <class T> bool AddHandler(T* target, void (T::*function)(KetchapBall const&)) {
        ketchapHandler.Set(target, function);
        return true;
    }
    // Boss trigger touched: answered by LevelScene::BossActivate.
    template <class T> bool AddHandler(T* target, void (T::*function)()) {
        bossHandler.Set(target, function);
        return true;
    }
    // Kept for the stage's symmetry; the hero makes no labels.
    template <class T> bool AddHandler(T* target, void (T::*function)(GameLabel*)) {
        labelHandler.Set(target, function);
        return true;
    }

    bool OnBombAdd_ThisCall(Bomb const& bomb);
    bool OnKetchapAdd_ThisCall(KetchapBall const& ball);
    bool OnBossActivate_ThisCall();

    Bomb bombPrototype;
    KetchapBall ketchapPrototype;
    int hp = 5;
    int maxHp = 5;
    int bombCount = 10;
    int maxBombCount = 10;
    int ketchapAmount = 600;
    int maxKetchapAmount = 600;
    bool isKetchap = false;
    int attackHoldFrames = 0;
    int invincibleFrames = 0;
    int walkFrames = 0;
    int throwFrames = 0;
    int prevY = 0;
    int x = 64;
    int y = 6272;
    int width = 64;
    int height = 64;
    int vx = 0;
    int vy = 0;
    bool onGround = false;
    int direction = 1; // 1 facing right, 0 facing left
    int score = 0;
    bool unlimited = false;

private:
    void Attack();
    void Throw();
    void Walk();
    // A cell blocks when its code is not 0 and its collision rectangle meets the box.
    static bool Blocks(Furniture const& cell, Rectangle_t const& box);

    Handler<void(Bomb const&)> bombHandler;
    Handler<void(KetchapBall const&)> ketchapHandler;
    Handler<void()> bossHandler;
    Handler<void(GameLabel*)> labelHandler;
};
