/*
 * Draws the boss, which blinks on odd counts of disappearing or invincibility, and draws its
 * health panel while it is active.
 */
#include "Boss.h"

#include "DxLib.h"
#include "GameResourse.h"

void Boss::Draw(int offsetX, int offsetY) const {
    if (disappearCounter % 2 != 0 || invincibleFrames % 2 != 0) return;
    DrawGraph(x - offsetX, y - offsetY, GameResourse::Instance().graph[GraphSlot::Boss], 1);
}

void Boss::DrawStatus() const {
    if (!active) return;
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(374, 3, 630, 67, GetColor(0, 0, 0), 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawString(384, 6, "Rud Uzazoza", GetColor(255, 255, 255), GetColor(0, 0, 0));
    DrawBox(384, 29, 620, 55, GetColor(153, 153, 153), 1);
    DrawBox(387, 32, 617, 52, GetColor(68, 68, 68), 1);
    // The length shows hp + damageBar, the colour hp alone.
    const int right = 617 - (maxHp - hp - damageBar) * 230 / maxHp;
    const unsigned int colour = hp * 100 / maxHp < 30 ? GetColor(170, 0, 0) : GetColor(0, 170, 0);
    DrawBox(387, 32, right, 52, colour, 1);
    DrawFormatString(397, 32, GetColor(255, 255, 255), "%3d / %3d", hp + damageBar, maxHp);
}
