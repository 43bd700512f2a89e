// The two projectiles of the stage, held by value in its pools and entered into them by
// plain copy (handlers included), which the stage then re-binds to itself.
#pragma once

#include "Handler.h"
#include "Rectangle.h"
#include "UnitBase.h"

class EffectBase;

// A thrown bomb: flies straight (rolling) or under gravity (still icon), is never stopped by
// a tile, and explodes once on the first solid tile (code above 1) or target it touches.
class Bomb : public UnitBase {
public:
    static constexpr int MaxFallSpeed = 12;

    Bomb() = default;

    int GetX() const override;
    // The middle half of the picture: the box with which targets and tiles are met.
    Rectangle_t GetRectangle() const;
    void Update();
    void CollideCheck();
    // Acts only while alive: one explosion effect and one sound, however many hits.
    void Explode();
    void Draw(int offsetX, int offsetY) const;
    bool IsDead() const { return life < 1; }

    // Effect handler: answered by LevelScene::AddExplosionEffect(effect).
    template <class T> bool AddHandler(T* target, void (T::*function)(EffectBase*)) {
        onEffectAdd.Set(target, function);
        return true;
    }
    bool OnEffectAdd_ThisCall(EffectBase* effect);

    int frame = 0;
    int life = 1;
    int x = 0;
    int y = 0;
    int width = 64;
    int height = 64;
    int vx = 10;
    int vy = 0;
    bool harmsEnemies = true; // the hero's bombs; false for the boss's, which harm the hero
    bool gravity = false;
    bool inUse = false; // set and cleared by the stage's pool only

private:
    void ExplodeOnTiles(Rectangle_t const& box);

    Handler<void(EffectBase*)> onEffectAdd;
};

// One shot of the ketchup cannon: a 16 x 16 ball that sticks where it touches a tile
// (code above 1), slides down walls at most 3 pixels an update, and may harm only until its
// first floor contact or hit; it is dead on its 16th floor contact.
class KetchapBall : public UnitBase {
public:
    static constexpr int MaxFallSpeed = 12;
    static constexpr int MaxStuckFallSpeed = 3;
    static constexpr int LastFloorContact = 15;

    KetchapBall() = default;

    Rectangle_t GetRectangle() const;
    bool GetAttackable() const { return floorCount == 0; }
    // After a hit on a target: stop, harm no more, drop slowly.
    void Disable();
    bool IsDead() const { return floorCount > LastFloorContact || life < 1; }
    void Update();
    void CollideCheck();
    void Draw(int offsetX, int offsetY) const;

    int floorCount = 0;
    int life = 1;
    bool stuck = false;
    int x = 0;
    int y = 0;
    int radius = 8;
    int vx = 0;
    int vy = 0;
    bool inUse = false; // set and cleared by the stage's pool only

private:
    // The first tile in sweep order that counts against the box, if any.
    bool FindTile(Rectangle_t const& box, Rectangle_t* tile);
};
