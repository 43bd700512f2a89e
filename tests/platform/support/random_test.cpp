// SRand and GetRand: a seed gives one sequence, draws cover 0..max inclusive evenly.
#include "platform_test_support.h"

#include <map>

namespace {

// Draws reseeds before the first draw, so its result depends only on seed, max and count and never
// on draws made earlier in the test.
std::vector<int> Draws(int seed, int max, int count) {
    SRand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(GetRand(max));
    return values;
}

class Random : public ::testing::Test {
protected:
    // Resetting both before and after keeps automation state, such as the seed override set in
    // SeedOverrideReplacesTheArgument, from leaking into other tests.
    void SetUp() override { PlatformAutomation::Reset(); }
    void TearDown() override { PlatformAutomation::Reset(); }
};

TEST_F(Random, ASeedGivesTheSameSequenceAndAnotherSeedAnother) {
    EXPECT_EQ(Draws(12345, 1000, 50), Draws(12345, 1000, 50));
    EXPECT_NE(Draws(12345, 1000, 50), Draws(12346, 1000, 50));
    EXPECT_NE(Draws(-1, 1000, 50), Draws(0, 1000, 50));
}

TEST_F(Random, DrawsCoverTheWholeRangeEvenly) {
    for (int max : {1, 2, 3, 10, 99, 100}) {
        SCOPED_TRACE(max);
        std::map<int, int> counts;
        // This gives 2000 expected draws per value. For max 3 there are 4 values and 8000 draws,
        // and each count must then land within 1750 to 2250.
        const int draws = 2000 * (max + 1);
        for (int v : Draws(7, max, draws))
            counts[v]++;
        // std::map keeps its keys sorted, so begin and rbegin are the lowest and highest values
        // drawn. With the size check, this means every integer 0..max appeared and nothing outside
        // that range did.
        ASSERT_EQ(counts.begin()->first, 0);
        ASSERT_EQ(counts.rbegin()->first, max) << "max itself is drawn";
        ASSERT_EQ(static_cast<int>(counts.size()), max + 1);
        for (auto [value, count] : counts)
            EXPECT_NEAR(count, 2000, 250) << "value " << value;
    }
}

TEST_F(Random, NonPositiveMaxGivesZero) {
    SRand(1);
    EXPECT_EQ(GetRand(0), 0);
    EXPECT_EQ(GetRand(-5), 0);
    // For the largest int as max, only a non-negative result is required.
    int big = GetRand(0x7FFFFFFF);
    EXPECT_GE(big, 0);
}

TEST_F(Random, SeedOverrideReplacesTheArgument) {
    std::vector<int> fromNine = Draws(9, 1000, 20);
    // fromNine was drawn before the override was set, so it used the real seed 9. With the
    // override on, the SRand(123456) inside Draws must seed with 9 instead.
    PlatformAutomation::SetSeedOverride(true, 9);
    EXPECT_EQ(Draws(123456, 1000, 20), fromNine);
}

} // namespace
