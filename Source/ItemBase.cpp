/*
 * A dropped item that falls under gravity capped at MaxFallSpeed and lands on blocking cells.
 * Update adds gravity and then runs CollideCheck, and Draw shows the Items slot for its type.
 */
#include "ItemBase.h"

#include "DxLib.h"
#include "GameResourse.h"

void ItemBase::Update() {
    vy += 1;
    if (vy > MaxFallSpeed) vy = MaxFallSpeed;
    CollideCheck();
}

void ItemBase::CollideCheck() {
    // Only falling: there is no horizontal movement, and once landed later cells change nothing.
    int newY = y + vy;
    const Rectangle_t box(x, newY, width, height);
    SweepCells(box, [&](Furniture const& cell) {
        if (vy > 0 && BlocksProjectile(cell, box)) {
            // The item sits on top of the cell's collision rectangle.
            newY = cell.GetCollideRectangle().y - height;
            vy = 0;
        }
    });
    y = newY;
}

void ItemBase::Draw(int offsetX, int offsetY) const {
    if (type < 0 || type >= ItemTypeCount) return;
    DrawGraph(x - offsetX, y - offsetY, GameResourse::Instance().graph[GraphSlot::Items + type], 1);
}
