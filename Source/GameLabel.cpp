#include "GameLabel.h"

#include "DxLib.h"
#include "GameResourse.h"

GameLabel::GameLabel(int x, int y, int value) : x(x), y(y), value(value) {}

GameLabel::GameLabel(int x, int y, ItemType type) : itemType(type), x(x), y(y) {}

void GameLabel::Update() {
    age += 1;
    if (vy < 0) vy += 1;
    y += vy;
}

void GameLabel::Draw(int offsetX, int offsetY) const {
    const int sx = x - offsetX;
    const int sy = y - offsetY;
    // Strong colour in odd tens of frames, pale in even ones (age -1 counts as even).
    const bool strong = (age / 10) % 2 != 0;
    const unsigned int black = GetColor(0, 0, 0);

    if (itemType == -1) {
        const unsigned int colour = strong ? GetColor(0, 255, 0) : GetColor(196, 255, 196);
        DrawFormatString(sx + 3, sy + 3, black, "%5d", value);
        DrawFormatString(sx, sy, colour, "%5d", value);
        return;
    }
    if (itemType < 0 || itemType >= ItemTypeCount) return;

    const bool raise = itemType >= HpMaxUp;
    const int icon = GraphSlot::Items + (raise ? itemType - HpMaxUp : itemType);
    // Held in a variable: the format prints no number, yet the value is still passed.
    const char* text = raise ? "MAX +1" : "+5";
    const unsigned int colour = strong ? GetColor(255, 0, 255) : GetColor(255, 196, 255);
    DrawRotaGraph(sx, sy + 8, 0.5, 0.0, GameResourse::Instance().graph[icon], 1, 0);
    DrawFormatString(sx + 23, sy + 3, black, text, value);
    DrawFormatString(sx + 20, sy, colour, text, value);
}
