// What the stage's small objects draw, read from the platform's call trace: positions, image
// slots, scale, mirroring and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Bomb.h"
#include "DxLib.h"
#include "EffectBase.h"
#include "Furniture.h"
#include "GameLabel.h"
#include "GameResourse.h"
#include "ItemBase.h"
#include "PlatformAutomation.h"

namespace {

// Each test draws one object and compares the platform's traced calls with strings built by Graph,
// Rota and Text. SetUp saves the resource singleton's image handles, puts handle 1000 + s in every
// slot s, then turns on trace capture and empties the trace. TearDown empties the trace, stops
// capture and restores the saved handles, so later tests see the real images again. A handle in an
// expected call therefore names the image slot directly.
constexpr int kHandleBase = 1000; // image slot s holds handle 1000 + s during these tests

class BlocksDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        auto& graph = GameResourse::Instance().graph;
        std::copy(std::begin(graph), std::end(graph), saved.begin());
        for (int slot = 0; slot < GameResourse::GraphCount; ++slot)
            graph[slot] = kHandleBase + slot;
        PlatformAutomation::SetTraceCapture(true);
        // Taking the trace here drops whatever was traced before this test, so the first Drawn()
        // holds only this test's calls.
        PlatformAutomation::TakeTrace();
    }
    void TearDown() override {
        PlatformAutomation::TakeTrace();
        PlatformAutomation::SetTraceCapture(false);
        // Restoring after capture is off leaves the singleton as the next test expects it.
        std::copy(saved.begin(), saved.end(), std::begin(GameResourse::Instance().graph));
    }

    // The calls traced since the last look, without their frame numbers.
    static std::vector<std::string> Drawn() {
        std::vector<std::string> calls;
        for (const std::string& line : PlatformAutomation::TakeTrace()) {
            // Each traced line starts with a frame number and a space; everything up to and
            // including the first space is cut off.
            calls.push_back(line.substr(line.find(' ') + 1));
        }
        return calls;
    }

    static std::string Graph(int x, int y, int slot) {
        return "DrawGraph " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(kHandleBase + slot) + " 1";
    }
    static std::string Rota(int x, int y, const std::string& scale, int slot, int turn) {
        return "DrawRotaGraph " + std::to_string(x) + " " + std::to_string(y) + " " + scale + " 0 " +
               std::to_string(kHandleBase + slot) + " 1 " + std::to_string(turn);
    }
    static std::string Text(int x, int y, unsigned int colour, const std::string& text) {
        return "DrawFormatString " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(colour) + " \"" + text + "\"";
    }

    using Calls = std::vector<std::string>;

private:
    std::array<int, GameResourse::GraphCount> saved{};
};

TEST_F(BlocksDrawingTest, TilesDrawTheirCodesPictureAndInvalidCodesNothing) {
    for (int code = 1; code <= 14; ++code) {
        // The offset is subtracted and then shifted: 192 - 100 = 92 and 64 - 30 + 8 = 34, so the
        // tile's picture is drawn 8 pixels lower than its cell. Codes 1 to 14 use slots 68 to 81.
        Furniture{192, 64, code}.Draw(100, 30);
        EXPECT_EQ(Drawn(), Calls{Graph(92, 34, 67 + code)}) << "code " << code;
    }
    // Codes outside 1 to 14 draw nothing at all, including zero and negatives.
    for (const int code : {0, 15, -1, 99}) {
        Furniture{192, 64, code}.Draw(100, 30);
        EXPECT_TRUE(Drawn().empty()) << "code " << code;
    }
}

TEST_F(BlocksDrawingTest, ExplosionPictureByFrameCentredOnItsCentre) {
    // The picture number grows by one every three frames and stops at 10: frame 17 gives 5, and
    // frames 30 and 32 both give 10.
    const std::pair<int, int> frames[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {17, 5}, {30, 10}, {32, 10}};
    for (const auto& [frame, picture] : frames) {
        ExplosionEffect effect;
        effect.x = 500;
        effect.y = 300;
        effect.frame = frame;
        effect.Draw(320, 0);
        // The top-left corner is the centre minus the offset minus 40: 500 - 320 - 40 = 140 and
        // 300 - 0 - 40 = 260.
        EXPECT_EQ(Drawn(), Calls{Graph(140, 260, 56 + picture)}) << "frame " << frame;
    }
}

TEST_F(BlocksDrawingTest, LargerExplosionsAreScaledAboutTheirCentre) {
    ExplosionEffect effect;
    effect.x = 500;
    effect.y = 300;
    effect.maxRadius = 90;
    effect.frame = 7;
    effect.Draw(320, 10);
    // A radius above 40 switches to a rotated draw about the centre (500 - 320 = 180, 300 - 10 =
    // 290), scaled by 90 / 40 = 2.25. Frame 7 picks picture 2, so slot 56 + 2 = 58.
    EXPECT_EQ(Drawn(), Calls{Rota(180, 290, "2.25", 58, 0)});
}

TEST_F(BlocksDrawingTest, BombsRollMirroredLeftAndFallAsTheStillIcon) {
    struct Case {
        bool gravity;
        int vx;
        int frame;
        std::string expected;
    };
    // A rolling bomb uses slot 40 plus the frame divided by 4, modulo 4 (11 gives 42, 16 wraps
    // back to 40). It is centred at 150 - 100 + 32 = 82 and 250 - 8 + 32 = 274, and is mirrored
    // only when vx is negative. A falling bomb draws slot 31 unscaled at 50, 242.
    const Case cases[] = {
        {false, 10, 0, Rota(82, 274, "1", 40, 0)},   {false, 10, 5, Rota(82, 274, "1", 41, 0)},
        {false, -10, 11, Rota(82, 274, "1", 42, 1)}, {false, 0, 15, Rota(82, 274, "1", 43, 0)},
        {false, 10, 16, Rota(82, 274, "1", 40, 0)},  {true, -10, 9, Graph(50, 242, 31)},
    };
    for (const auto& c : cases) {
        Bomb bomb;
        bomb.x = 150;
        bomb.y = 250;
        bomb.gravity = c.gravity;
        bomb.vx = c.vx;
        bomb.frame = c.frame;
        bomb.Draw(100, 8);
        EXPECT_EQ(Drawn(), Calls{c.expected}) << "vx " << c.vx << " frame " << c.frame;
    }
}

TEST_F(BlocksDrawingTest, KetchapBallIsARedCircleInItsSquare) {
    KetchapBall ball;
    ball.x = 100;
    ball.y = 200;
    ball.Draw(30, 40);
    // The circle's centre is 8 pixels inside the ball's corner: 100 - 30 + 8 = 78 and 200 - 40 + 8
    // = 168. The radius is 8 and it is filled.
    EXPECT_EQ(Drawn(), Calls{"DrawCircle 78 168 8 " + std::to_string(GetColor(255, 0, 0)) + " 1"});
}

TEST_F(BlocksDrawingTest, ItemsDrawTheirKindsPicture) {
    for (int type = 0; type < 6; ++type) {
        ItemBase item;
        item.type = static_cast<ItemType>(type);
        // An item at its default 400, 400 drawn with offset 300, 350 lands at 100, 50. Kinds 0 to
        // 5 use slots 30 to 35, and kind 6 draws nothing.
        item.Draw(300, 350);
        EXPECT_EQ(Drawn(), Calls{Graph(100, 50, 30 + type)}) << "type " << type;
    }
    ItemBase unknown;
    unknown.type = static_cast<ItemType>(6);
    unknown.Draw(0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(BlocksDrawingTest, ScoreLabelsPrintFiveWideWithAShadowAndBlink) {
    const unsigned int black = GetColor(0, 0, 0);
    const unsigned int pale = GetColor(196, 255, 196);
    const unsigned int green = GetColor(0, 255, 0);
    // The colour changes every ten ages, with the age divided toward zero: -1 and 25 give even
    // tens and pale, while 10 and 59 give odd tens and green.
    const std::pair<int, unsigned int> phases[] = {{-1, pale},  {0, pale},  {9, pale},
                                                   {10, green}, {25, pale}, {59, green}};
    for (const auto& [age, colour] : phases) {
        GameLabel label(50, 60, 100);
        label.age = age;
        label.Draw(10, 20);
        // The black shadow is 3 pixels right of and below the text. The value is padded to five
        // characters, and a longer value such as 1234567 is printed in full.
        EXPECT_EQ(Drawn(), (Calls{Text(43, 43, black, "  100"), Text(40, 40, colour, "  100")}))
            << "age " << age;
    }
    GameLabel big(0, 0, 1234567);
    big.Draw(0, 0);
    EXPECT_EQ(Drawn(), (Calls{Text(3, 3, black, "1234567"), Text(0, 0, pale, "1234567")}));
}

TEST_F(BlocksDrawingTest, ItemLabelsShowTheRefillIconAndTheirGain) {
    const unsigned int black = GetColor(0, 0, 0);
    const unsigned int pink = GetColor(255, 196, 255);
    const unsigned int magenta = GetColor(255, 0, 255);
    struct Case {
        ItemType type;
        int iconSlot;
        std::string text;
    };
    const Case cases[] = {{HpRecover, 30, "+5"},   {BombRecover, 31, "+5"},   {KetchapRecover, 32, "+5"},
                          {HpMaxUp, 30, "MAX +1"}, {BombMaxUp, 31, "MAX +1"}, {KetchapMaxUp, 32, "MAX +1"}};
    for (const auto& c : cases) {
        for (const int age : {5, 15}) {
            GameLabel label(120, 90, c.type);
            label.age = age;
            label.Draw(100, 50);
            // The half-size refill icon sits at the label minus the offset (20, with 8 added to
            // y). The gain text starts 20 pixels to its right and uses the same shadow and ten-age
            // blink.
            const Calls expected = {Rota(20, 48, "0.5", c.iconSlot, 0), Text(43, 43, black, c.text),
                                    Text(40, 40, age == 5 ? pink : magenta, c.text)};
            EXPECT_EQ(Drawn(), expected) << "type " << c.type << " age " << age;
        }
    }
    GameLabel unknown(0, 0, static_cast<ItemType>(6));
    unknown.Draw(0, 0);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
