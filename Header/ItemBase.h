// A pick-up left by a defeated enemy: it falls onto the first cell of code above 1 and waits
// there for the hero.
#pragma once

#include "Rectangle.h"
#include "UnitBase.h"

enum ItemType : int {
    HpRecover = 0,
    BombRecover = 1,
    KetchapRecover = 2,
    HpMaxUp = 3,
    BombMaxUp = 4,
    KetchapMaxUp = 5,
};

inline constexpr int ItemTypeCount = 6;

class ItemBase : public UnitBase {
public:
    static constexpr int MaxFallSpeed = 12;

    ItemBase() = default;

    Rectangle_t GetRectangle() const { return Rectangle_t(x, y, width, height); }
    void Update();
    void CollideCheck();
    // A type outside the six kinds draws nothing.
    void Draw(int offsetX, int offsetY) const;

    int x = 400;
    int y = 400;
    int width = 64;
    int height = 64;
    int vy = 0;
    bool alive = true; // cleared by the stage when the hero collects the item
    ItemType type = HpRecover;
};
