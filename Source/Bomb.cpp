/*
 * Moves bombs and ketchup balls one update at a time against the tile map, which it reads through
 * the units' tile query. Both move horizontally first, then vertically. A bomb falls only when it
 * has gravity and passes through tiles. On its first blocking tile it becomes an ExplosionEffect
 * handed to the stage. A ketchup ball always falls, snaps against the first blocking tile on each
 * axis, and stays stuck after that.
 */
#include "Bomb.h"

#include "DxLib.h"
#include "EffectBase.h"
#include "GameResourse.h"

int Bomb::GetX() const {
    return x;
}

Rectangle_t Bomb::GetRectangle() const {
    return Rectangle_t(x + 16, y, 32, 64);
}

void Bomb::Update() {
    frame += 1;
    if (gravity) {
        vy += 1;
        if (vy > MaxFallSpeed) vy = MaxFallSpeed;
    }
    CollideCheck();
}

// Several blocking cells in one sweep explode the bomb only once, because Explode does nothing
// after life reaches 0.
void Bomb::ExplodeOnTiles(Rectangle_t const& box) {
    SweepCells(box, [&](Furniture const& cell) {
        if (BlocksProjectile(cell, box)) Explode();
    });
}

void Bomb::CollideCheck() {
    // Tiles never stop a bomb: it moves on whatever it hits.
    const int newX = x + vx;
    ExplodeOnTiles(Rectangle_t(newX + 16, y, width - 32, height));
    x = newX;

    const int newY = y + vy;
    ExplodeOnTiles(Rectangle_t(x + 16, newY, width - 32, height));
    y = newY;
}

void Bomb::Explode() {
    // A bomb explodes at most once: after life is set to 0, later calls make no second effect and
    // no second blast sound.
    if (life <= 0) return;
    auto* effect = new ExplosionEffect();
    effect->x = x + width / 2;
    effect->y = y + height / 2;
    effect->harmsEnemies = harmsEnemies;
    // Without a taker nobody would ever free the effect.
    if (!OnEffectAdd_ThisCall(effect)) delete effect;
    life = 0;
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Blast]);
}

bool Bomb::OnEffectAdd_ThisCall(EffectBase* effect) {
    if (!onEffectAdd.IsSet()) return false;
    onEffectAdd.Call(effect);
    return true;
}

void Bomb::Draw(int offsetX, int offsetY) const {
    const auto& graph = GameResourse::Instance().graph;
    if (gravity) {
        DrawGraph(x - offsetX, y - offsetY, graph[GraphSlot::BombIcon], 1);
        return;
    }
    // Four pieces, four updates each.
    int piece = (frame / 4) % 4;
    // A negative frame gives a negative remainder, so it is shifted into range: frame -5 gives -1,
    // which becomes 3.
    if (piece < 0) piece += 4;
    DrawRotaGraph(x + width / 2 - offsetX, y + height / 2 - offsetY, 1.0, 0.0,
                  graph[GraphSlot::RollingBomb + piece], 1, vx < 0 ? 1 : 0);
}

Rectangle_t KetchapBall::GetRectangle() const {
    return Rectangle_t(x, y, 2 * radius, 2 * radius);
}

void KetchapBall::Disable() {
    floorCount = 1;
    vx = 0;
    vy = 0;
    stuck = true;
}

void KetchapBall::Update() {
    vy += 1;
    // A stuck ball keeps falling, but only up to its own lower cap.
    const int limit = stuck ? MaxStuckFallSpeed : MaxFallSpeed;
    if (vy > limit) vy = limit;
    CollideCheck();
}

bool KetchapBall::FindTile(Rectangle_t const& box, Rectangle_t* tile) {
    bool found = false;
    SweepCells(box, [&](Furniture const& cell) {
        if (!found && BlocksProjectile(cell, box)) {
            found = true;
            *tile = cell.GetCollideRectangle();
        }
    });
    return found;
}

void KetchapBall::CollideCheck() {
    const int size = 2 * radius;
    Rectangle_t tile;

    // Only the first counting tile decides: the hit zeroes the speed that later tiles test.
    int newX = x + vx;
    if (vx != 0 && FindTile(Rectangle_t(newX, y, size, size), &tile)) {
        // The ball snaps to the tile's facing edge. With size 8, vx 5 and a tile at x 100, it
        // stops at x 92, touching the tile without meeting it.
        newX = vx > 0 ? tile.x - size : tile.x + tile.w;
        vx = 0;
        vy = 0;
        stuck = true;
    }
    x = newX;

    int newY = y + vy;
    // After a horizontal hit vy is already 0, so the vertical step is skipped in that update.
    if (vy != 0 && FindTile(Rectangle_t(x, newY, size, size), &tile)) {
        if (vy > 0) {
            // Only landings raise floorCount; ceiling hits do not.
            floorCount += 1;
            newY = tile.y - size;
        } else {
            newY = tile.y + tile.h;
        }
        vx = 0;
        vy = 0;
        stuck = true;
    }
    y = newY;
}

void KetchapBall::Draw(int offsetX, int offsetY) const {
    DrawCircle(x + radius - offsetX, y + radius - offsetY, radius, GetColor(255, 0, 0), 1);
}
