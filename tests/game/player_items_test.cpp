// Collected items: each kind's refill or raise, the caps, and the unpanned pick-up sounds.
#include "player_fixture.h"

namespace {

using hero::HeroProbe;
using hero::HeroTest;

using HeroItemTest = HeroTest;

// Groups the six counters an item can change. The defaulted == lets one EXPECT_EQ compare them
// all.
struct Stocks {
    int hp, maxHp, bombs, maxBombs, ketchup, maxKetchup;
    bool operator==(Stocks const&) const = default;
};

Stocks Read(Player const& hero) {
    return {hero.hp,           hero.maxHp,         hero.bombCount,
            hero.maxBombCount, hero.ketchapAmount, hero.maxKetchapAmount};
}

// Googletest finds this overload and uses it to print Stocks in failure messages.
void PrintTo(Stocks const& s, std::ostream* os) {
    *os << "hp " << s.hp << "/" << s.maxHp << " bombs " << s.bombs << "/" << s.maxBombs << " ketchup "
        << s.ketchup << "/" << s.maxKetchup;
}

// Each recover item adds a fixed step capped at its maximum: hit points +1, bombs +5, ketchup
// +300. There is no floor first, so bombs go from -3 to 2. Each maximum-up item raises only the
// cap by the same step, and the ketchup cap rises without limit (99900 to 100200). Kinds 6 and -1
// change nothing and play nothing.
TEST_F(HeroItemTest, EachKindRefillsUpToItsCapOrRaisesTheCap) {
    struct Case {
        const char* name;
        int type;
        Stocks before;
        Stocks after;
        int sound; // -1: none
    };
    const Case cases[] = {
        {"hit point", HpRecover, {3, 5, 10, 10, 600, 600}, {4, 5, 10, 10, 600, 600}, 13},
        {"hit point at full", HpRecover, {5, 5, 10, 10, 600, 600}, {5, 5, 10, 10, 600, 600}, 13},
        {"bombs", BombRecover, {5, 5, 2, 10, 600, 600}, {5, 5, 7, 10, 600, 600}, 15},
        {"bombs capped", BombRecover, {5, 5, 8, 10, 600, 600}, {5, 5, 10, 10, 600, 600}, 15},
        {"bombs from below zero", BombRecover, {5, 5, -3, 10, 600, 600}, {5, 5, 2, 10, 600, 600}, 15},
        {"ketchup", KetchapRecover, {5, 5, 10, 10, 100, 600}, {5, 5, 10, 10, 400, 600}, 11},
        {"ketchup capped", KetchapRecover, {5, 5, 10, 10, 400, 600}, {5, 5, 10, 10, 600, 600}, 11},
        {"hit point maximum", HpMaxUp, {5, 5, 10, 10, 600, 600}, {5, 6, 10, 10, 600, 600}, 14},
        {"bomb maximum", BombMaxUp, {5, 5, 8, 10, 600, 600}, {5, 5, 8, 15, 600, 600}, 16},
        {"ketchup maximum", KetchapMaxUp, {5, 5, 10, 10, 600, 600}, {5, 5, 10, 10, 600, 900}, 12},
        {"ketchup maximum has no limit",
         KetchapMaxUp,
         {5, 5, 10, 10, 0, 99900},
         {5, 5, 10, 10, 0, 100200},
         12},
        {"unknown kind", 6, {3, 5, 2, 10, 100, 600}, {3, 5, 2, 10, 100, 600}, -1},
        {"negative kind", -1, {3, 5, 2, 10, 100, 600}, {3, 5, 2, 10, 100, 600}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiring the probe means any sound sent through the stage would show up in soundSlots.
        HeroProbe probe({"."});
        Player hero;
        probe.Wire(hero);
        hero.hp = c.before.hp;
        hero.maxHp = c.before.maxHp;
        hero.bombCount = c.before.bombs;
        hero.maxBombCount = c.before.maxBombs;
        hero.ketchapAmount = c.before.ketchup;
        hero.maxKetchapAmount = c.before.maxKetchup;
        ItemBase item;
        // The cast lets the table carry kinds with no named value, such as 6 and -1.
        item.type = static_cast<ItemType>(c.type);
        // Clearing here leaves only the pick-up's own calls in the trace.
        harness.ClearTrace();
        hero.OnItemGet(item);
        EXPECT_EQ(Read(hero), c.after);
        // Played straight on the platform, never through the stage's panning.
        EXPECT_TRUE(probe.soundSlots.empty());
        const auto plays = harness.TraceLines("PlaySoundMem");
        if (c.sound < 0) {
            EXPECT_TRUE(plays.empty());
        } else {
            ASSERT_EQ(plays.size(), 1u);
            // " 1 1" is the non-looping play form, the same one DirectPlays uses when loop is
            // false.
            EXPECT_NE(plays[0].find("PlaySoundMem " + std::to_string(hero::kSoundBase + c.sound) + " 1 1"),
                      std::string::npos);
        }
    }
}

} // namespace
