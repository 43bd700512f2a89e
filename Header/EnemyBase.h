// The base of the enemies and the boss.
#pragma once

#include "Bomb.h"
#include "UnitBase.h"

class Player;

class EnemyBase : public UnitBase {
public:
    ~EnemyBase() override = default;

    int GetX() const override = 0;
    virtual void CollideCheck() = 0;
    virtual void ItemSet() = 0;
    virtual int GetScore() const = 0;
    virtual void Damage(int damage) = 0;
    virtual void Update() = 0;
    virtual void Draw(int offsetX, int offsetY) const = 0;
    virtual void OnPlayerAttack(Player& hero) = 0;
    virtual void OnBombAttack(Bomb& bomb) = 0;
};
