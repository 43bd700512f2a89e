// What the boss draws, read from the platform's call trace: its picture and blinking, and the
// status panel with its name and hit-point bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Boss.h"
#include "DxLib.h"
#include "enemy_fixture.h"

namespace {

using enemies::Recorder;
using Calls = std::vector<std::string>;

// Builds the trace line of a filled DrawBox; the trailing 1 is its fill flag.
std::string Box(int x1, int y1, int x2, int y2, unsigned int colour) {
    return "DrawBox " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + " " + std::to_string(colour) + " 1";
}

// The panel is a half-transparent black backdrop, the name, a grey frame and a dark track from 387
// to 617, then the bar up to right and the number; right 387 means an empty bar.
Calls Panel(int right, unsigned int barColour, const std::string& number) {
    const unsigned int white = GetColor(255, 255, 255);
    const unsigned int black = GetColor(0, 0, 0);
    return {
        "SetDrawBlendMode 1 128",
        Box(374, 3, 630, 67, black),
        "SetDrawBlendMode 0 0",
        "DrawString 384 6 \"Rud Uzazoza\" " + std::to_string(white) + " " + std::to_string(black),
        Box(384, 29, 620, 55, GetColor(153, 153, 153)),
        Box(387, 32, 617, 52, GetColor(68, 68, 68)),
        Box(387, 32, right, 52, barColour),
        "DrawFormatString 397 32 " + std::to_string(white) + " \"" + number + "\"",
    };
}

TEST(BossDrawTest, DrawsItsPictureUntintedAndBlinksWhileDyingOrInvincible) {
    Recorder recorder;
    struct Case {
        int disappear;
        int invincible;
        bool drawn;
    };
    // In these cases the boss is hidden at invincibility 89 and disappear counter 1, and drawn at
    // 88 and 2; Graph's first two arguments are its position minus the camera, 1500 - 1200 and 700
    // - 500.
    const Case cases[] = {{0, 0, true},  {0, 89, false}, {0, 88, true},
                          {1, 0, false}, {2, 0, true},   {2, 89, false}};
    for (const Case& c : cases) {
        Boss boss;
        boss.x = 1500;
        boss.y = 700;
        boss.hp = 5; // low hit points do not tint it
        boss.disappearCounter = c.disappear;
        boss.invincibleFrames = c.invincible;
        boss.Draw(1200, 500);
        EXPECT_EQ(Recorder::Calls(), c.drawn ? Calls{Recorder::Graph(300, 200, 46)} : Calls{})
            << c.disappear << "/" << c.invincible;
    }
}

// Asleep, DrawStatus records no calls; woken at full hit points, the bar fills the track to 617.
TEST(BossDrawTest, ThePanelShowsOnlyWhileAwake) {
    Recorder recorder;
    Boss boss;
    boss.DrawStatus();
    EXPECT_TRUE(Recorder::Calls().empty());
    boss.active = true;
    boss.DrawStatus();
    EXPECT_EQ(Recorder::Calls(), Panel(617, GetColor(0, 170, 0), "600 / 600"));
}

TEST(BossDrawTest, TheBarIsAsLongAsHitPointsAndRecentDamageAndColouredByHitPoints) {
    Recorder recorder;
    const unsigned int green = GetColor(0, 170, 0);
    const unsigned int red = GetColor(170, 0, 0);
    struct Case {
        int hp;
        int damageBar;
        int right;
        unsigned int colour;
        const char* number;
    };
    // The bar covers (hp + damageBar) of 600 over 230 pixels, rounded up: 540 gives 594, 160 gives
    // 61.3 and so 449, and 1 gives 388. The colour depends on hp alone: red below 180, even when
    // 100 + 60 is shown.
    const Case cases[] = {
        {540, 60, 617, green, "600 / 600"}, {540, 0, 594, green, "540 / 600"},
        {180, 0, 456, green, "180 / 600"},  {179, 0, 456, red, "179 / 600"},
        {100, 60, 449, red, "160 / 600"},   {0, 60, 410, red, " 60 / 600"},
        {0, 0, 387, red, "  0 / 600"},      {1, 0, 388, red, "  1 / 600"},
    };
    for (const Case& c : cases) {
        Boss boss;
        boss.active = true;
        boss.hp = c.hp;
        boss.damageBar = c.damageBar;
        boss.DrawStatus();
        EXPECT_EQ(Recorder::Calls(), Panel(c.right, c.colour, c.number)) << c.hp << "+" << c.damageBar;
    }
}

TEST(BossDrawTest, AfterTheKillingHitThePanelCountsTheDamageDownToZero) {
    Recorder recorder;
    Boss boss;
    boss.active = true;
    boss.hp = 20;
    boss.Damage(60);
    // Damage(60) plays a sound; reading Calls clears it so the next check sees only the panel.
    Recorder::Calls(); // the silent heavy-hit sound
    boss.DrawStatus();
    EXPECT_EQ(Recorder::Calls(), Panel(410, GetColor(170, 0, 0), " 60 / 600"));
    // The bar of 60 drains to zero in 23 updates, as TheBarDrainsATenthPlusOneEachUpdate traces.
    for (int k = 0; k < 23; ++k)
        boss.Update();
    boss.DrawStatus();
    EXPECT_EQ(Recorder::Calls(), Panel(387, GetColor(170, 0, 0), "  0 / 600"));
}

} // namespace
