// A pop-up text that rises from where something happened and blinks for one second: the
// points of a kill, or the icon and gain of a collected item.
#pragma once

#include "ItemBase.h"

class GameLabel {
public:
    static constexpr int Life = 60;

    // A score label showing value.
    GameLabel(int x, int y, int value);
    // An item label for the kind collected.
    GameLabel(int x, int y, ItemType type);

    void Update();
    bool IsDead() const { return age >= Life; }
    void Draw(int offsetX, int offsetY) const;

    int age = -1;      // the first update makes it 0
    int itemType = -1; // -1: a score label
    int x = 0;
    int y = 0;
    int vy = -10;
    int value = 0;
};
