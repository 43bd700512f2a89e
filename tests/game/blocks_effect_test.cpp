// Explosion growth and life.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EffectBase.h"

namespace {

// Checks an explosion's starting fields and how its radius grows by 4 each update up to maxRadius.
// It also checks that the explosion dies once its frame reaches 33.
TEST(ExplosionEffectTest, StartsAsTheCreatorsExpect) {
    ExplosionEffect effect;
    EXPECT_EQ(effect.x, 0);
    EXPECT_EQ(effect.y, 0);
    EXPECT_EQ(effect.radius, 0);
    EXPECT_TRUE(effect.harmsEnemies);
    EXPECT_EQ(effect.frame, 0);
    EXPECT_EQ(effect.maxRadius, 40);
    EXPECT_EQ(effect.chain, 0);
    EXPECT_FALSE(effect.IsDead());
}

TEST(ExplosionEffectTest, RadiusByUpdateAndLifeOf33) {
    for (const int maxRadius : {40, 90, 0}) {
        SCOPED_TRACE(maxRadius);
        ExplosionEffect effect;
        effect.maxRadius = maxRadius;
        for (int k = 1; k <= 33; ++k) {
            ASSERT_FALSE(effect.IsDead()) << "before update " << k;
            effect.Update();
            // The k-th update leaves the radius at 4 * (k - 1), capped at maxRadius. With
            // maxRadius 0 the radius therefore stays 0 throughout.
            EXPECT_EQ(effect.radius, std::min(4 * (k - 1), maxRadius)) << "update " << k;
        }
        EXPECT_TRUE(effect.IsDead());
    }
}

TEST(ExplosionEffectTest, KeyRadii) {
    ExplosionEffect small;
    for (int k = 0; k < 11; ++k)
        small.Update();
    EXPECT_EQ(small.radius, 40); // reached in the eleventh update

    ExplosionEffect big;
    big.maxRadius = 90;
    for (int k = 0; k < 23; ++k)
        big.Update();
    // After 23 updates the radius is 4 * 22 = 88. The 24th update would make it 92, which the cap
    // cuts to 90.
    EXPECT_EQ(big.radius, 88);
    big.Update();
    EXPECT_EQ(big.radius, 90);
}

TEST(ExplosionEffectTest, DeadFrom33) {
    ExplosionEffect effect;
    // Death depends on the frame alone: 32 is still alive and 33 is dead.
    effect.frame = 32;
    EXPECT_FALSE(effect.IsDead());
    effect.frame = 33;
    EXPECT_TRUE(effect.IsDead());
    // Deleting through the base releases the whole object (checked by the sanitizer build).
    std::unique_ptr<EffectBase> held = std::make_unique<ExplosionEffect>();
    EXPECT_FALSE(held->IsDead());
}

} // namespace
