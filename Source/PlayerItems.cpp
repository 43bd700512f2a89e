#include "Player.h"

#include "GameResourse.h"

namespace {

// A refill never passes its cap; raising a cap leaves the stock as it is.
void Refill(int& stock, int gain, int cap) {
    stock += gain;
    if (stock > cap) stock = cap;
}

} // namespace

void Player::OnItemGet(ItemBase const& item) {
    int sound;
    switch (item.type) {
    case HpRecover:
        Refill(hp, 1, maxHp);
        sound = SoundSlot::Confirm;
        break;
    case BombRecover:
        Refill(bombCount, 5, maxBombCount);
        sound = SoundSlot::BombRefill;
        break;
    case KetchapRecover:
        Refill(ketchapAmount, 300, maxKetchapAmount);
        sound = SoundSlot::KetchapRefill;
        break;
    case HpMaxUp:
        maxHp += 1;
        sound = SoundSlot::HpMaxUp;
        break;
    case BombMaxUp:
        maxBombCount += 5;
        sound = SoundSlot::BombMaxUp;
        break;
    case KetchapMaxUp:
        maxKetchapAmount += 300;
        sound = SoundSlot::KetchapMaxUp;
        break;
    default:
        return;
    }
    // Played directly: pick-up sounds are not panned.
    GameResourse::Instance().sound[sound].Play(false);
}
