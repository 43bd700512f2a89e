// The stage's boss: asleep until the hero reaches the trigger tile, then a random phase
// machine of walking, jumping and throwing bombs, with reactions to the ketchup cannon and to
// bombs rolling toward it, and a status panel with its hit-point bar.
#pragma once

#include "EnemyBase.h"
#include "Handler.h"

class Boss : public EnemyBase {
public:
    enum Phase : int {
        WalkLeft = 0,
        WalkRight = 1,
        Jump = 2,
        ThrowBombs = 3,
    };

    static constexpr int PhaseLength = 60;
    static constexpr int ThrowInterval = 30;
    static constexpr int JumpSpeed = 15;
    static constexpr int BombSpeed = 10;
    static constexpr int BackAwaySpeed = 3;
    static constexpr int ChargeSpeed = 6;
    static constexpr int InvincibleAfterHeavyHit = 90;

    Boss();

    void CollideCheck() override;
    int GetScore() const override;
    void Damage(int damage) override;
    void Update() override;
    void Draw(int offsetX, int offsetY) const override;
    void OnPlayerAttack(Player& hero) override;
    void OnBombAttack(Bomb& bomb) override;
    // The name and hit-point panel at the top right, while awake.
    void DrawStatus() const;
    void PhaseChange(Phase next);

    using EnemyBase::AddHandler;
    // Bomb thrown: answered by LevelScene::AddBomb.
    template <class T> bool AddHandler(T* target, void (T::*function)(Bomb const&)) {
        bombHandler.Set(target, function);
        return true;
    }
    bool OnBombAdd_ThisCall(Bomb const& bomb);

    int facing = 0; // -1 hero to the left, 1 to the right, 0 same x
    int ketchapRange = 160;
    Phase phase = WalkLeft;
    int phaseTimer = 0;
    int damageBar = 0; // recent damage still shown on the bar; drains every update
    bool onGround = false;
    bool blockedLeft = false;
    bool blockedRight = false;
    bool chargeLeft = false;
    bool chargeRight = false;
    bool active = false;

private:
    void Throw();

    Handler<void(Bomb const&)> bombHandler;
};
