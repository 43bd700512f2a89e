// The base of the enemies and the boss: hit points, dying and invincibility, gravity and the
// tile sweep, the item drop when dying ends, the explosion a kill leaves, and the handler pairs
// through which new items and explosions reach the stage.
#pragma once

#include "Bomb.h"
#include "Handler.h"
#include "Rectangle.h"
#include "UnitBase.h"

class EffectBase;
class EnemyTemplate;
class ItemBase;
class Player;

class EnemyBase : public UnitBase {
public:
    static constexpr int MaxFallSpeed = 12;
    static constexpr int HeavyHit = 30; // a hit of at least this makes the enemy invincible
    static constexpr int InvincibleAfterHeavyHit = 60;

    EnemyBase() = default;
    ~EnemyBase() override = default;

    int GetX() const override;
    // Moves by (vx, vy) against the tile map: horizontally, then vertically.
    virtual void CollideCheck();
    // The random drop, rolled once when dying ends.
    virtual void ItemSet();
    virtual int GetScore() const;
    virtual void Damage(int damage);
    virtual void Update();
    virtual void Draw(int offsetX, int offsetY) const;
    // How the enemy reacts to the hero; called after Update in a frame.
    virtual void OnPlayerAttack(Player& hero);
    virtual void OnBombAttack(Bomb& bomb);

    Rectangle_t GetRectangle() const { return Rectangle_t(x, y, width, height); }
    // Dying or dead.
    bool IsDisappearing() const { return disappearCounter >= 1; }
    bool IsDead() const { return disappearCounter >= disappearDuration; }
    // A kill by a bomb (chain 0) or by an explosion of the given chain: one more explosion.
    void Explode(int chain);

    // Item dropped: answered by LevelScene::AddItem.
    template <class T> bool AddHandler(T* target, void (T::*function)(ItemBase*)) {
        itemHandler.Set(target, function);
        return true;
    }
    // Explosion made: answered by LevelScene::AddExplosionEffect.
    template <class T> bool AddHandler(T* target, void (T::*function)(EffectBase*)) {
        effectHandler.Set(target, function);
        return true;
    }
    bool OnItemAdd_ThisCall(ItemBase* item);
    bool OnEffectAdd_ThisCall(EffectBase* effect);

    int animationCounter = 0;
    int disappearCounter = 0;
    int disappearDuration = 60;
    int invincibleFrames = 0;
    Bomb bomb; // the boss throws copies of it; the small kinds never use it
    int hp = 60;
    int maxHp = 30; // divisor of the tint: enemies at 30 or more are drawn untinted
    int x = 240;
    int y = 360;
    int width = 64;
    int height = 64;
    int vx = 0;
    int vy = 0;
    EnemyTemplate* enemyTemplate = nullptr; // the placement that owns this enemy

protected:
    // What the last sweep did: which moves a tile stopped.
    struct SweepResult {
        bool stoppedLeft = false;
        bool stoppedRight = false;
        bool stoppedFalling = false;
    };
    SweepResult SweepTiles();

    // Blinks while dying or invincible, reddens with lost hit points.
    void DrawTinted(int offsetX, int offsetY, int slot) const;
    // Hands the effect to the stage, or frees it when nobody takes it.
    void HandOver(EffectBase* effect);

private:
    Handler<void(ItemBase*)> itemHandler;
    Handler<void(EffectBase*)> effectHandler;
};
