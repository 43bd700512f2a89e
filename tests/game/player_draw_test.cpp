// What the hero draws, read from the platform's call trace: his poses, mirroring, blinking and
// lying pose, and the status panel with its numbers.
#include <cmath>

#include "DxLib.h"
#include "player_fixture.h"

namespace {

using hero::HeroTest;
using hero::kGraphBase;

// Turns the harness trace into strings that can be compared whole. Rota and Text rebuild the exact
// line the trace records for a rotated image or a formatted string, so each expectation states a
// complete call.
class HeroDrawTest : public HeroTest {
protected:
    // The drawing calls traced since the last look, without their frame numbers (a hero
    // going out of scope stops the cannon's sound, which is no drawing).
    std::vector<std::string> Drawn() {
        // Each line loses everything up to its first space, which is the frame number. A line
        // without a space gives npos, and npos + 1 wraps to 0, so that line is kept whole. Any
        // call whose name contains "SoundMem" is dropped. Clearing the trace afterwards means the
        // next call sees only newer lines.
        std::vector<std::string> calls;
        for (const std::string& line : harness.Trace()) {
            if (line.find("SoundMem") == std::string::npos) calls.push_back(line.substr(line.find(' ') + 1));
        }
        harness.ClearTrace();
        return calls;
    }
    // The scale and the transparency flag are always 1, and the slot is offset by kGraphBase. For
    // example, Rota(232, 182, "0", 51, 0) gives "DrawRotaGraph 232 182 1 0 <kGraphBase+51> 1 0".
    static std::string Rota(int x, int y, const char* angle, int slot, int turn) {
        return "DrawRotaGraph " + std::to_string(x) + " " + std::to_string(y) + " 1 " + angle + " " +
               std::to_string(kGraphBase + slot) + " 1 " + std::to_string(turn);
    }
    // The colour is written as an unsigned decimal, and the text is wrapped in double quotes.
    static std::string Text(int x, int y, unsigned int colour, const std::string& text) {
        return "DrawFormatString " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(colour) + " \"" + text + "\"";
    }
    using Calls = std::vector<std::string>;
};

// The throw counter outranks firing, and firing outranks walking. Throw frames 15-13 show 51, 12-9
// show 52, 8-5 show 53 and 4-1 show 54. A walking slot is 47 + (walkFrames / 4) % 4, so 37 gives 9
// % 4 = 1, which is slot 48.
TEST_F(HeroDrawTest, PoseByThrowFiringAndWalkCounters) {
    struct Case {
        int throwFrames;
        bool isKetchap;
        int walkFrames;
        int direction;
        int slot;
    };
    const Case cases[] = {
        // Throwing, over the firing pose: 51 for frames 15-13, then 52, 53, 54 four frames each.
        {15, true, 9, 1, 51},
        {13, false, 0, 1, 51},
        {12, false, 0, 0, 52},
        {8, false, 0, 1, 53},
        {4, false, 0, 1, 54},
        {1, false, 0, 0, 54},
        // Firing, over walking.
        {0, true, 7, 1, 55},
        {0, true, 0, 0, 55},
        // Walking: a new picture every 4 frames, a cycle of 16; standing shows the first.
        {0, false, 0, 1, 47},
        {0, false, 3, 1, 47},
        {0, false, 4, 0, 48},
        {0, false, 11, 1, 49},
        {0, false, 15, 1, 50},
        {0, false, 16, 0, 47},
        {0, false, 37, 1, 48},
    };
    for (const auto& c : cases) {
        // A fresh hero for each case, so no counter carries over from the previous one.
        Player hero;
        hero.x = 300;
        hero.y = 200;
        hero.throwFrames = c.throwFrames;
        hero.isKetchap = c.isKetchap;
        hero.walkFrames = c.walkFrames;
        hero.direction = c.direction;
        // The drawn centre is the position minus the two arguments, plus 32: 300 - 100 + 32 = 232
        // and 200 - 50 + 32 = 182.
        hero.Draw(100, 50);
        // Facing left is the right-facing picture mirrored.
        EXPECT_EQ(Drawn(), Calls{Rota(232, 182, "0", c.slot, c.direction == 1 ? 0 : 1)})
            << "throw " << c.throwFrames << " ketchup " << c.isKetchap << " walk " << c.walkFrames;
    }
}

TEST_F(HeroDrawTest, BlinksWhileInvincibleVisibleOnEvenCounts) {
    // 180, 2 and 0 are even and draw the standing picture; 179 and 1 are odd and draw nothing at
    // all.
    for (const int frames : {180, 179, 2, 1, 0}) {
        Player hero;
        hero.x = 0;
        hero.y = 0;
        hero.invincibleFrames = frames;
        hero.Draw(0, 0);
        // A fresh hero draws unmirrored (turn 0), centred at 0 + 32 on both axes.
        const Calls expected = frames % 2 == 0 ? Calls{Rota(32, 32, "0", 47, 0)} : Calls{};
        EXPECT_EQ(Drawn(), expected) << "invincible " << frames;
    }
}

TEST_F(HeroDrawTest, DeadHeroLiesAQuarterTurnTowardHisFacingLower) {
    char clockwise[32];
    char anticlockwise[32];
    // Formatting with %g matches how the trace prints the angle, so the expected strings agree
    // character for character.
    std::snprintf(clockwise, sizeof clockwise, "%g", M_PI / 2);
    std::snprintf(anticlockwise, sizeof anticlockwise, "%g", -M_PI / 2);
    struct Case {
        int direction;
        const char* angle;
    };
    // Facing left (direction 0) turns by +π/2, and facing right by -π/2. In both cases the picture
    // is slot 47, never mirrored.
    const Case cases[] = {{0, clockwise}, {1, anticlockwise}};
    for (const auto& c : cases) {
        Player hero;
        hero.x = 300;
        hero.y = 200;
        hero.hp = 0;
        hero.direction = c.direction;
        // Neither blinking nor another pose hides the lying picture.
        hero.invincibleFrames = 177;
        hero.throwFrames = 9;
        hero.isKetchap = true;
        hero.Draw(100, 50);
        // The lying picture sits 16 pixels lower than the standing one: 198 against 182.
        EXPECT_EQ(Drawn(), Calls{Rota(232, 198, c.angle, 47, 0)}) << "direction " << c.direction;
    }
}

// A default hero shows the panel in a fixed order. First comes a half-transparent black box with
// three icons (slots 30-32) at x 10, 106 and 202, then the hit points. A fainter box (alpha 96)
// follows, with the eight-digit score on it, and then the bomb and ketchup texts. Ketchup is shown
// in sixtieths, so the default 600 reads as 10.
TEST_F(HeroDrawTest, StatusPanelAtTheStartOfAStage) {
    Player hero;
    hero.DrawStatus();
    const unsigned int white = GetColor(255, 255, 255);
    const Calls expected = {
        "SetDrawBlendMode 1 128",
        "DrawBox 10 3 265 67 0 1",
        "SetDrawBlendMode 0 0",
        "DrawGraph 10 3 " + std::to_string(kGraphBase + 30) + " 1",
        "DrawGraph 106 3 " + std::to_string(kGraphBase + 31) + " 1",
        "DrawGraph 202 3 " + std::to_string(kGraphBase + 32) + " 1",
        Text(10, 25, white, " 5 /  5"),
        "SetDrawBlendMode 1 96",
        "DrawBox 10 70 138 92 0 1",
        "SetDrawBlendMode 0 0",
        Text(40, 73, white, "00000000"),
        Text(106, 25, white, "10 / 10"),
        Text(202, 25, white, "10 / 10"),
    };
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(HeroDrawTest, StatusPanelNumbers) {
    const unsigned int white = GetColor(255, 255, 255);
    const unsigned int red = GetColor(255, 0, 0);
    struct Case {
        const char* name;
        // Hit points and stocks are printed two wide and right-aligned. Hit points turn red at 1
        // or below. Ketchup is divided by 60, so 599 shows 9, 59 shows 0 and 900 shows 15. When
        // unlimited is set, ∞ replaces the current value, whatever it holds (even -3 or 9000), and
        // only the maxima are shown, ketchup's as 1200 / 60 = 20.
        int hp, maxHp, bombs, maxBombs, ketchup, maxKetchup, score;
        bool unlimited;
        unsigned int hpColour;
        std::string hpText, scoreText, bombText, ketchupText;
    };
    const Case cases[] = {
        {"two hit points stay white", 2, 5, 10, 10, 600, 600, 0, false, white, " 2 /  5", "00000000",
         "10 / 10", "10 / 10"},
        {"one hit point is red", 1, 6, 3, 15, 599, 600, 1234, false, red, " 1 /  6", "00001234", " 3 / 15",
         " 9 / 10"},
        {"dead stays red", 0, 5, 0, 10, 59, 600, 99999999, false, red, " 0 /  5", "99999999", " 0 / 10",
         " 0 / 10"},
        {"a raised ketchup maximum", 5, 5, 10, 10, 600, 900, 0, false, white, " 5 /  5", "00000000",
         "10 / 10", "10 / 15"},
        {"unlimited shows the maxima only", 5, 5, -3, 10, -100, 600, 0, true, white, " 5 /  5", "00000000",
         "∞ / 10", "∞ / 10"},
        {"unlimited after raises", 5, 5, 40, 20, 9000, 1200, 0, true, white, " 5 /  5", "00000000", "∞ / 20",
         "∞ / 20"},
    };
    for (const auto& c : cases) {
        Player hero;
        hero.hp = c.hp;
        hero.maxHp = c.maxHp;
        hero.bombCount = c.bombs;
        hero.maxBombCount = c.maxBombs;
        hero.ketchapAmount = c.ketchup;
        hero.maxKetchapAmount = c.maxKetchup;
        hero.score = c.score;
        hero.unlimited = c.unlimited;
        hero.DrawStatus();
        Calls texts;
        for (const std::string& call : Drawn()) {
            // rfind with position 0 is a prefix test. It keeps only the text calls, so the boxes
            // and blend modes do not affect the comparison.
            if (call.rfind("DrawFormatString", 0) == 0) texts.push_back(call);
        }
        const Calls expected = {Text(10, 25, c.hpColour, c.hpText), Text(40, 73, white, c.scoreText),
                                Text(106, 25, white, c.bombText), Text(202, 25, white, c.ketchupText)};
        EXPECT_EQ(texts, expected) << c.name;
    }
}

} // namespace
