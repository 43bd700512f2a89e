// Short-lived area effects held by the stage: a circle in world coordinates that harms what
// lies inside its radius.
#pragma once

class EffectBase {
public:
    EffectBase() = default;
    virtual ~EffectBase() = default;

    virtual bool IsDead() const = 0;
    virtual void Update() = 0;
    // offsetX, offsetY: the camera's world offsets.
    virtual void Draw(int offsetX, int offsetY) const = 0;

    int x = 0; // centre
    int y = 0;
    int radius = 0;
    bool harmsEnemies = true; // false: it harms the hero instead
};

// An explosion that grows 4 pixels an update up to maxRadius and lives 33 updates, drawn as
// the eleven 80 x 80 explosion pictures, scaled when maxRadius is not 40.
class ExplosionEffect : public EffectBase {
public:
    static constexpr int Life = 33;
    static constexpr int PictureRadius = 40;
    static constexpr int PictureCount = 11;

    ExplosionEffect() = default;

    bool IsDead() const override;
    void Update() override;
    void Draw(int offsetX, int offsetY) const override;

    int frame = 0;
    int maxRadius = PictureRadius;
    int chain = 0; // kills that led here: 0 for a bomb's blast, one more per chained kill
};
