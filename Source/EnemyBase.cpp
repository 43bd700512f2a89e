#include "EnemyBase.h"

#include "DxLib.h"
#include "EffectBase.h"
#include "GameResourse.h"
#include "ItemBase.h"

namespace {

// Division toward minus infinity: boxes left of or above the map reach negative cells.
int FloorCell(int position) {
    const int quotient = position / Furniture::Size;
    return position % Furniture::Size < 0 ? quotient - 1 : quotient;
}

// Calls onHit with the collision rectangle of every non-empty cell under box that meets it, in scan
// order: columns left to right, rows top to bottom within each.
template <typename TileAt, typename OnHit>
void ForEachHit(const Rectangle_t& box, TileAt tileAt, OnHit onHit) {
    const int lastColumn = FloorCell(box.x + box.w - 1);
    const int lastRow = FloorCell(box.y + box.h - 1);
    for (int column = FloorCell(box.x); column <= lastColumn; ++column) {
        for (int row = FloorCell(box.y); row <= lastRow; ++row) {
            const Furniture cell = tileAt(column, row);
            if (cell.type == 0) continue;
            const Rectangle_t tile = cell.GetCollideRectangle();
            if (box.IntersectWith(tile)) onHit(tile);
        }
    }
}

} // namespace

int EnemyBase::GetX() const {
    return x;
}

EnemyBase::SweepResult EnemyBase::SweepTiles() {
    SweepResult result;

    // Each pass: the first overlapping cell in scan order stops the move; the box is not
    // rebuilt, and with the speed then 0 later cells change nothing.
    auto tileAt = [this](int column, int row) { return OnTileGet_ThisCall(column, row); };
    int newX = x + vx;
    ForEachHit(Rectangle_t(newX, y, width, height), tileAt, [&](const Rectangle_t& tile) {
        if (vx > 0) {
            newX = tile.x - width;
            vx = 0;
            result.stoppedRight = true;
        } else if (vx < 0) {
            newX = tile.x + tile.w;
            vx = 0;
            result.stoppedLeft = true;
        }
    });
    x = newX;

    int newY = y + vy;
    ForEachHit(Rectangle_t(x, newY, width, height), tileAt, [&](const Rectangle_t& tile) {
        if (vy > 0) {
            newY = tile.y - height;
            vy = 0;
            result.stoppedFalling = true;
        } else if (vy < 0) {
            newY = tile.y + tile.h;
            vy = 0;
        }
    });
    y = newY;
    return result;
}

void EnemyBase::CollideCheck() {
    SweepTiles();
}

void EnemyBase::ItemSet() {
    // Three draws in this order; the last two only when something drops (34 of 101 values).
    if (GetRand(100) % 3 != 0) return;
    auto* item = new ItemBase();
    item->x = x;
    item->y = y;
    int type = GetRand(2);
    if (GetRand(10) % 5 == 0) type += 3; // the item that raises the maximum instead
    item->type = static_cast<ItemType>(type);
    // Without a taker nobody would ever free the item.
    if (!OnItemAdd_ThisCall(item)) delete item;
}

int EnemyBase::GetScore() const {
    return 0;
}

void EnemyBase::Damage(int damage) {
    if (invincibleFrames != 0) return;
    hp -= damage;
    if (damage >= HeavyHit) invincibleFrames = InvincibleAfterHeavyHit;
    if (hp < 1 && disappearCounter == 0) disappearCounter = 1;
}

void EnemyBase::Update() {
    if (disappearCounter > 0) {
        // Dying: no movement, no gravity, and the invincibility stands still.
        disappearCounter += 1;
        if (disappearCounter == disappearDuration) ItemSet();
        return;
    }
    if (invincibleFrames > 0) invincibleFrames -= 1;
    animationCounter += 1;
    vy += 1;
    if (vy > MaxFallSpeed) vy = MaxFallSpeed;
    CollideCheck();
}

void EnemyBase::Draw(int, int) const {}

void EnemyBase::OnPlayerAttack(Player&) {}

void EnemyBase::OnBombAttack(Bomb&) {}

void EnemyBase::Explode(int chain) {
    auto* effect = new ExplosionEffect();
    effect->x = x + width / 2;
    effect->y = y + height / 2;
    effect->chain = chain + 1;
    HandOver(effect);
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::EnemyBlast]);
}

void EnemyBase::HandOver(EffectBase* effect) {
    if (!OnEffectAdd_ThisCall(effect)) delete effect;
}

bool EnemyBase::OnItemAdd_ThisCall(ItemBase* item) {
    if (!itemHandler.IsSet()) return false;
    itemHandler.Call(item);
    return true;
}

bool EnemyBase::OnEffectAdd_ThisCall(EffectBase* effect) {
    if (!effectHandler.IsSet()) return false;
    effectHandler.Call(effect);
    return true;
}

void EnemyBase::DrawTinted(int offsetX, int offsetY, int slot) const {
    if (disappearCounter % 2 != 0 || invincibleFrames % 2 != 0) return;
    // Above maxHp this exceeds 255; the platform clamps it.
    const int bright = hp * 255 / maxHp;
    SetDrawBright(255, bright, bright);
    DrawGraph(x - offsetX, y - offsetY, GameResourse::Instance().graph[slot], 1);
    SetDrawBright(255, 255, 255);
}
