/*
 * Runs the hero's frame: UpDate counts down invincibility and reads attack, jump and walk input
 * only while hp is at least 1, then applies gravity, resolves tile collisions and advances the
 * throw or walk animation counters. Attack tells a short press, which throws a bomb on release,
 * from a hold of CannonHoldFrames or more, which fires one ketchup ball per frame. Bombs, ketchup
 * balls, sounds and the boss trigger leave through handler callbacks that return false when no
 * handler is set. Collision moves along x first, then along y from the already corrected x.
 */
#include "Player.h"

#include "GameResourse.h"
#include "InputManager.h"

// The cannon sound started by a hold in Attack is stopped here too, since the hero may go away
// while the key is still held.
Player::~Player() {
    GameResourse::Instance().sound[SoundSlot::Cannon].Stop();
}

int Player::GetX() const {
    return x;
}

void Player::UpDate() {
    prevY = y;
    // With hp below 1 no input is read, but the hero still falls and collides.
    if (hp >= 1) {
        if (invincibleFrames > 0) invincibleFrames -= 1;
        Attack();
        // onGround is the previous frame's: no jump in the first frame nor right off an edge.
        if (onGround && InputManager::Instance().KeyPressedOnce(JumpKey)) {
            vy = -JumpSpeed;
            GameResourse::Instance().sound[SoundSlot::Jump].Play(false);
        }
        Walk();
    }
    // Gravity adds 1 per frame even on the ground, so CollideCheck lands the hero again and sets
    // onGround every frame.
    vy += 1;
    if (vy > MaxFallSpeed) vy = MaxFallSpeed;
    CollideCheck();
    // While the throw pose runs, walkFrames stays frozen; standing still resets it to 0.
    if (throwFrames != 0) {
        throwFrames -= 1;
    } else if (vx != 0) {
        walkFrames += 1;
    } else {
        walkFrames = 0;
    }
}

void Player::Attack() {
    InputManager& input = InputManager::Instance();
    if (input.KeyPressed(AttackKey)) {
        attackHoldFrames += 1;
        // Frames 1 to CannonHoldFrames - 1 of a hold do nothing; releasing in that window throws
        // instead.
        if (attackHoldFrames < CannonHoldFrames) return;
        if (ketchapAmount > 0 || unlimited) {
            ketchapAmount -= 1;
            if (direction == 1) {
                // Facing right the ball starts at the front edge x + width; facing left it starts
                // one radius before x, so it never overlaps the hero.
                ketchapPrototype.x = x + width;
                ketchapPrototype.vx = 8;
            } else {
                ketchapPrototype.x = x - ketchapPrototype.radius;
                ketchapPrototype.vx = -8;
            }
            ketchapPrototype.y = y + height / 2;
            ketchapPrototype.vy = -3;
            OnKetchapAdd_ThisCall(ketchapPrototype);
        }
        // Even with nothing to fire the cannon pose and its sound run, once per hold.
        if (attackHoldFrames == CannonHoldFrames)
            GameResourse::Instance().sound[SoundSlot::Cannon].Play(true);
        isKetchap = true;
        return;
    }
    // Key up with no hold counted: nothing to finish.
    if (attackHoldFrames <= 0) return;
    if (attackHoldFrames >= CannonHoldFrames) {
        GameResourse::Instance().sound[SoundSlot::Cannon].Stop();
        isKetchap = false;
    } else {
        Throw();
    }
    attackHoldFrames = 0;
}

void Player::Throw() {
    // In unlimited mode the throw goes ahead with no bombs.
    if (bombCount <= 0 && !unlimited) return;
    bombCount -= 1;
    InputManager& input = InputManager::Instance();
    bombPrototype.x = x;
    bombPrototype.y = y;
    // Read before walking, so a roll goes the way the hero faced before this frame.
    if (input.KeyPressed(DownKey) && !onGround) {
        bombPrototype.vx = 0;
        bombPrototype.vy = 12;
        bombPrototype.gravity = true;
    } else if (input.KeyPressed(UpKey)) {
        bombPrototype.vx = 0;
        bombPrototype.vy = -18;
        bombPrototype.gravity = true;
    } else {
        // The plain throw flies straight at speed 10 with no gravity.
        bombPrototype.vx = direction == 1 ? 10 : -10;
        bombPrototype.vy = 0;
        bombPrototype.gravity = false;
    }
    OnBombAdd_ThisCall(bombPrototype);
    throwFrames = ThrowPoseFrames;
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::Throw]);
}

void Player::Walk() {
    InputManager& input = InputManager::Instance();
    // Left wins when both keys are held; with neither, speed moves 1 per frame back toward 0.
    if (input.KeyPressed(LeftKey)) {
        direction = 0;
        vx -= 1;
        if (vx < -MaxWalkSpeed) vx = -MaxWalkSpeed;
    } else if (input.KeyPressed(RightKey)) {
        direction = 1;
        vx += 1;
        if (vx > MaxWalkSpeed) vx = MaxWalkSpeed;
    } else if (vx > 0) {
        vx -= 1;
    } else if (vx < 0) {
        vx += 1;
    }
}

// Type 0 is an empty cell that never blocks.
bool Player::Blocks(Furniture const& cell, Rectangle_t const& box) {
    return cell.type != 0 && box.IntersectWith(cell.GetCollideRectangle());
}

void Player::CollideCheck() {
    int nx = x + vx;
    // The box is 16 pixels narrower on each side than the sprite.
    const Rectangle_t across(nx + 16, y, width - 32, height);
    SweepCells(across, [&](Furniture const& cell) {
        if (Blocks(cell, across)) {
            const Rectangle_t wall = cell.GetCollideRectangle();
            if (vx > 0) {
                // Puts the box's right edge on the wall's left: with wall.x 320 and width 64, nx =
                // 320 - 32 - 16 = 272, and the box ends at 272 + 16 + 32 = 320.
                nx = wall.x - (width - 32) - 16;
                vx = 0;
            } else if (vx < 0) {
                nx = wall.x + wall.w - 16;
                vx = 0;
            }
        }
        // Every trigger cell the box covers, every frame, moving or not.
        if (cell.type == 14) OnBossActivate_ThisCall();
    });
    x = nx;

    int ny = y + vy;
    const Rectangle_t down(x + 16, ny, width - 32, height);
    // onGround becomes true only when a blocking cell is met while falling.
    onGround = false;
    SweepCells(down, [&](Furniture const& cell) {
        if (!Blocks(cell, down)) return;
        const Rectangle_t floor = cell.GetCollideRectangle();
        if (vy > 0) {
            onGround = true;
            ny = floor.y - height;
            vy = 0;
        } else if (vy < 0) {
            ny = floor.y + floor.h;
            vy = 0;
        }
    });
    y = ny;
}

void Player::Damage(int amount) {
    // Hits during invincibility are ignored; hp may drop below 1, which stops input in UpDate.
    if (invincibleFrames != 0) return;
    hp -= amount;
    invincibleFrames = InvincibleAfterHit;
    OnSoundAdd_ThisCall(GameResourse::Instance().sound[SoundSlot::HeroHurt]);
}

bool Player::OnBombAdd_ThisCall(Bomb const& bomb) {
    if (!bombHandler.IsSet()) return false;
    bombHandler.Call(bomb);
    return true;
}

bool Player::OnKetchapAdd_ThisCall(KetchapBall const& ball) {
    if (!ketchapHandler.IsSet()) return false;
    ketchapHandler.Call(ball);
    return true;
}

bool Player::OnBossActivate_ThisCall() {
    if (!bossHandler.IsSet()) return false;
    bossHandler.Call();
    return true;
}
