/*
 * Three enemy kinds built on EnemyBase, each worth a score of 100, each drawing a frame from its
 * own graphic slots through EnemyBase::DrawTinted, and each answering a player attack by setting
 * its horizontal speed or lighting a fuse. GyuttoE adds a fuse that counts only in its alive
 * updates. When the fuse ends, the enemy dies at once and passes an explosion that does not harm
 * enemies to the effect handler.
 */
#include "Enemies.h"

#include "EffectBase.h"
#include "GameResourse.h"
#include "Player.h"
#include "Rectangle.h"

int Zuvivad::GetScore() const {
    return 100;
}

void Zuvivad::Draw(int offsetX, int offsetY) const {
    // The frame changes every 20 updates and cycles through FrameCount slots. For example,
    // animationCounter 45 with 3 frames gives slot offset 2.
    DrawTinted(offsetX, offsetY, GraphSlot::Zuvivad + (animationCounter / 20) % FrameCount);
}

void Zuvivad::OnPlayerAttack(Player& hero) {
    // An equal x counts as right of the enemy, so it gets speed 1.
    vx = hero.x >= x ? 1 : -1;
}

int Moai::GetScore() const {
    return 100;
}

void Moai::Draw(int offsetX, int offsetY) const {
    DrawTinted(offsetX, offsetY, GraphSlot::Moai + (animationCounter / 20) % FrameCount);
}

void Moai::OnPlayerAttack(Player& hero) {
    // A positive d means the enemy is right of the hero, so it runs right. When d is 0 or beyond
    // fleeDistance, it stops.
    const int d = x - hero.x;
    if (d > 0 && d <= fleeDistance) {
        vx = FleeSpeed;
    } else if (d < 0 && d >= -fleeDistance) {
        vx = -FleeSpeed;
    } else {
        vx = 0;
    }
}

int GyuttoE::GetScore() const {
    return 100;
}

void GyuttoE::Update() {
    const bool alive = disappearCounter <= 0;
    EnemyBase::Update();
    // The fuse burns only in alive updates: killed while lit, it dies like any other.
    if (!alive || fuseCounter <= 0) return;
    // Counting starts at 1 when lit, so the blast comes FuseEnd - 1 alive updates later.
    fuseCounter += 1;
    if (fuseCounter != FuseEnd) return;

    // Dead at once, without the dying updates: no item roll.
    disappearCounter = disappearDuration;
    auto* blast = new ExplosionEffect();
    blast->x = x + width / 2;
    blast->y = y + height / 2;
    blast->maxRadius = BlastRadius;
    blast->harmsEnemies = false;
    HandOver(blast);
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Blast]);
}

void GyuttoE::Draw(int offsetX, int offsetY) const {
    // The frame follows the fuse, not animationCounter. An unlit enemy stays on its first frame,
    // and a lit one changes frame every 25 updates.
    DrawTinted(offsetX, offsetY, GraphSlot::GyuttoE + (fuseCounter / 25) % FrameCount);
}

void GyuttoE::OnPlayerAttack(Player& hero) {
    const float dist = GetPointsDistance(hero.x, hero.y, x, y);
    // Only an unlit fuse lights. The distance is taken between the two top-left corners.
    if (dist < FuseReach && fuseCounter == 0) {
        fuseCounter = 1;
        OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Fuse]);
    }
}
