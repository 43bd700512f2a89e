/*
 * Runs the boss through timed random phases of walking, jumping and bomb throwing, and makes it
 * react to the hero's ketchup fire and to rolling bombs. Update drives the phases, gravity and the
 * tile sweep. The sweep's blocked sides and ground feed the next update and OnPlayerAttack. Damage
 * lowers hp and raises a trailing damageBar, which Update drains.
 */
#include "Boss.h"

#include "DxLib.h"
#include "GameResourse.h"
#include "Player.h"

Boss::Boss() {
    height = 128;
    hp = 600;
    maxHp = 600;
}

int Boss::GetScore() const {
    return 8000;
}

void Boss::PhaseChange(Phase next) {
    phase = next;
    phaseTimer = PhaseLength;
}

bool Boss::OnBombAdd_ThisCall(Bomb const& thrown) {
    if (!bombHandler.IsSet()) return false;
    bombHandler.Call(thrown);
    return true;
}

void Boss::CollideCheck() {
    const SweepResult result = SweepTiles();
    blockedLeft = result.stoppedLeft;
    blockedRight = result.stoppedRight;
    onGround = result.stoppedFalling;
}

void Boss::Damage(int damage) {
    // Every hit is ignored during invincibility, light ones included, but only heavy hits start
    // it.
    if (invincibleFrames != 0) return;
    hp -= damage;
    damageBar += damage;
    // Testing disappearCounter for 0 makes the death start only once; after that, Update only
    // counts it up.
    if (hp < 1 && disappearCounter == 0) {
        hp = 0;
        disappearCounter = 1;
    }
    if (damage >= HeavyHit) {
        invincibleFrames = InvincibleAfterHeavyHit;
        GameResourse::Instance().sound[SoundSlot::BossHurt].Play(false);
    }
}

void Boss::Throw() {
    bomb.x = x;
    // GetRand(99) gives 0 to 99, so the top and bottom halves have even odds.
    bomb.y = GetRand(99) % 2 == 0 ? y : y + 64; // the top or the bottom half of the boss
    bomb.vx = facing >= 0 ? BombSpeed : -BombSpeed;
    bomb.harmsEnemies = false;
    OnBombAdd_ThisCall(bomb);
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Throw]);
}

void Boss::Update() {
    if (damageBar > 0) {
        // Drains a tenth plus one per update: 25 becomes 22, and 5 becomes 4.
        damageBar -= damageBar / 10 + 1;
        if (damageBar < 0) damageBar = 0;
    }
    if (disappearCounter > 0) {
        disappearCounter += 1;
        return;
    }
    // An inactive boss still drains damageBar but neither moves nor falls.
    if (!active) return;
    if (invincibleFrames > 0) invincibleFrames -= 1;

    const bool charging = chargeLeft || chargeRight;
    switch (phase) {
    case WalkLeft:
        if (!charging) vx -= 1;
        break;
    case WalkRight:
        if (!charging) vx += 1;
        break;
    case Jump:
        // The jump happens only in the phase's first update, because PhaseChange sets phaseTimer
        // to PhaseLength; OnBombAttack relies on this.
        if (phaseTimer == PhaseLength && onGround) {
            vy = -JumpSpeed;
            OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Jump]);
        }
        break;
    case ThrowBombs:
        if (phaseTimer % ThrowInterval == 0) Throw();
        break;
    }

    phaseTimer -= 1;
    if (phaseTimer <= 0) PhaseChange(static_cast<Phase>(GetRand(3)));

    vy += 1;
    if (vy > MaxFallSpeed) vy = MaxFallSpeed;
    CollideCheck();
}

void Boss::OnPlayerAttack(Player& hero) {
    vx = 0;
    const int d = x - hero.x;
    facing = d < 0 ? 1 : (d > 0 ? -1 : 0);

    if (!hero.IsKetchap()) {
        chargeLeft = false;
        chargeRight = false;
        return;
    }
    // Under fire: back away; with its back to a wall, charge at the hero instead.
    if (facing < 0 && d <= ketchapRange) {
        if (!chargeLeft && blockedRight) chargeLeft = true;
        chargeRight = false;
        vx = chargeLeft ? -ChargeSpeed : BackAwaySpeed;
    } else if (facing > 0 && d >= -ketchapRange) {
        if (!chargeRight && blockedLeft) chargeRight = true;
        chargeLeft = false;
        vx = chargeRight ? ChargeSpeed : -BackAwaySpeed;
    }
}

void Boss::OnBombAttack(Bomb& rolling) {
    // The lower half's neighbourhood on the side the bomb comes from.
    const Rectangle_t zone =
        rolling.vx > 0 ? Rectangle_t(x - 96, y + 64, 96, 64) : Rectangle_t(x + width, y + 64, 96, 64);
    if (onGround && zone.IntersectWith(rolling.GetRectangle())) PhaseChange(Jump);
}
