// The three kinds of placed enemy. They differ only in how they react to the hero and how
// they are drawn.
#pragma once

#include "EnemyBase.h"

// Placement code 1: walks toward the hero at 1 pixel an update, however far away he is.
class Zuvivad : public EnemyBase {
public:
    static constexpr int FrameCount = 3;

    Zuvivad() = default;

    int GetScore() const override;
    void Draw(int offsetX, int offsetY) const override;
    void OnPlayerAttack(Player& hero) override;
};

// Placement code 2: stands still until the hero is near, then backs away from him.
class Moai : public EnemyBase {
public:
    static constexpr int FrameCount = 4;
    static constexpr int FleeSpeed = 2;

    Moai() = default;

    int GetScore() const override;
    void Draw(int offsetX, int offsetY) const override;
    void OnPlayerAttack(Player& hero) override;

    int fleeDistance = 128;
};

// Placement code 3: lights a fuse when the hero comes near and blows up 99 frames later,
// hurting only the hero.
class GyuttoE : public EnemyBase {
public:
    static constexpr int FrameCount = 4;
    static constexpr int FuseReach = 128;
    static constexpr int FuseEnd = 100;
    static constexpr int BlastRadius = 90;

    GyuttoE() = default;

    int GetScore() const override;
    void Update() override;
    void Draw(int offsetX, int offsetY) const override;
    void OnPlayerAttack(Player& hero) override;

    int fuseCounter = 0; // 0 until lit, then counts up to 100
};
