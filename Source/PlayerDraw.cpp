/*
 * Draws the hero and his status panel through DxLib. Draw centres the sprite on the hero's box
 * minus the camera offset and chooses the dead, throw, cannon or walking picture, in that
 * priority. DrawStatus lays translucent panels under the item icons, counts and score.
 */
#include "Player.h"

#include <numbers>

#include "DxLib.h"
#include "GameResourse.h"

void Player::Draw(int offsetX, int offsetY) const {
    const auto& graph = GameResourse::Instance().graph;
    const int cx = x + width / 2 - offsetX;
    const int cy = y + height / 2 - offsetY;
    if (IsDead()) {
        // Lying on his back: the first walking picture, never mirrored, a quarter turn toward
        // the way he faced.
        const double angle = direction == 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        DrawRotaGraph(cx, cy + 16, 1.0, angle, graph[GraphSlot::HeroWalk], 1, 0);
        return;
    }
    // Odd counts skip the sprite, so it shows every other frame.
    if (invincibleFrames % 2 != 0) return; // blinking while invincible
    int slot;
    if (throwFrames > 0) {
        // Each throw picture lasts 4 frames: right after a throw the index is 0, and after 4
        // frames it is 1.
        slot = GraphSlot::HeroThrow + ((ThrowPoseFrames - throwFrames) / 4) % 4;
    } else if (isKetchap) {
        slot = GraphSlot::HeroCannon;
    } else {
        // Four walking pictures of 4 frames each: walkFrames 0 to 3 show picture 0, and 16 wraps
        // back to it.
        slot = GraphSlot::HeroWalk + (walkFrames / 4) % 4;
    }
    // The pictures face right.
    DrawRotaGraph(cx, cy, 1.0, 0.0, graph[slot], 1, direction == 1 ? 0 : 1);
}

void Player::DrawStatus() const {
    const auto& graph = GameResourse::Instance().graph;
    const unsigned int white = GetColor(255, 255, 255);

    // Half-transparent black under the icons and counts.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(10, 3, 265, 67, 0, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawGraph(10, 3, graph[GraphSlot::Items + HpRecover], 1);
    DrawGraph(106, 3, graph[GraphSlot::Items + BombRecover], 1);
    DrawGraph(202, 3, graph[GraphSlot::Items + KetchapRecover], 1);

    // Below 2 hp the count turns red.
    DrawFormatString(10, 25, hp < 2 ? GetColor(255, 0, 0) : white, "%2d / %2d", hp, maxHp);

    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 96);
    DrawBox(10, 70, 138, 92, 0, 1);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawFormatString(40, 73, white, "%08d", score);

    // The panel counts ketchup in seconds of firing: 60 units each.
    if (unlimited) {
        DrawFormatString(106, 25, white, "∞ / %2d", maxBombCount);
        DrawFormatString(202, 25, white, "∞ / %2d", maxKetchapAmount / 60);
    } else {
        DrawFormatString(106, 25, white, "%2d / %2d", bombCount, maxBombCount);
        DrawFormatString(202, 25, white, "%2d / %2d", ketchapAmount / 60, maxKetchapAmount / 60);
    }
}
