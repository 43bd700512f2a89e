// One 64 x 64 cell of the tile map.
#pragma once

#include "Rectangle.h"

// Tile codes 0 to 14. Code 0 is empty space; 1 blocks the hero, the enemies and the boss but
// not bombs, balls and items; 2 to 13 block everything; 14 is the boss trigger, which has a
// zero collision rectangle. A code outside 0 to 14 is bad stage data: it is drawn as nothing
// and collides by the general rule, as a full cell.
struct Furniture {
    static constexpr int Size = 64;
    static constexpr int CodeCount = 15;

    Rectangle_t GetCollideRectangle() const;
    void Draw(int offsetX, int offsetY) const;

    int x;
    int y;
    int type;
};
