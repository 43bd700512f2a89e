#include "Furniture.h"

#include "DxLib.h"
#include "GameResourse.h"

Rectangle_t Furniture::GetCollideRectangle() const {
    switch (type) {
    case 0:
    case 14:
        // At the world origin, not at the cell: it meets only a box holding the origin.
        return Rectangle_t(0, 0, 0, 0);
    case 5:
    case 6:
        return Rectangle_t(x, y, Size / 2, Size);
    case 10:
    case 11:
    case 12:
        return Rectangle_t(x, y, Size, Size / 2);
    default:
        return Rectangle_t(x, y, Size, Size);
    }
}

void Furniture::Draw(int offsetX, int offsetY) const {
    // Codes outside 1..14 have no picture; refusing them keeps the slot inside the tile pictures.
    if (type < 1 || type >= CodeCount) return;
    DrawGraph(x - offsetX, y - offsetY, GameResourse::Instance().graph[GraphSlot::Tiles + type], 1);
}
