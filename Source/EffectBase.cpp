/*
 * Grows an explosion's radius by 4 per update up to maxRadius and ends it after Life updates. Its
 * picture changes every three updates.
 */
#include "EffectBase.h"

#include "DxLib.h"
#include "GameResourse.h"

bool ExplosionEffect::IsDead() const {
    return frame >= Life;
}

void ExplosionEffect::Update() {
    // The radius comes from the count before it is raised: 0 in the first update.
    radius = 4 * frame;
    if (radius > maxRadius) radius = maxRadius;
    frame += 1;
}

void ExplosionEffect::Draw(int offsetX, int offsetY) const {
    int picture = (frame / 3) % PictureCount;
    if (picture < 0) picture += PictureCount;
    const int handle = GameResourse::Instance().graph[GraphSlot::Explosion + picture];
    // A full-size explosion draws the picture unscaled; any other size scales it by maxRadius /
    // 40.
    if (maxRadius == PictureRadius) {
        DrawGraph(x - offsetX - PictureRadius, y - offsetY - PictureRadius, handle, 1);
    } else {
        DrawRotaGraph(x - offsetX, y - offsetY, maxRadius / 40.0, 0.0, handle, 1, 0);
    }
}
