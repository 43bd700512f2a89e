// The stage's picture: its fixed drawing order, the tiles and the boss limited to the view, and
// the pause, game-over and game-clear overlays read back from the drawn frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DxLib.h"
#include "EffectBase.h"
#include "GameLabel.h"
#include "ItemBase.h"
#include "stage_fixture.h"

namespace {

using stage::kGraphBase;
using stage::StageTest;

std::string Handle(int slot) {
    return std::to_string(kGraphBase + slot);
}

// Index of the first traced line holding every piece; -1 when none does.
int FirstLine(const std::vector<std::string>& lines, const std::vector<std::string>& pieces) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool all = true;
        for (const std::string& piece : pieces)
            all = all && lines[i].find(piece) != std::string::npos;
        if (all) return static_cast<int>(i);
    }
    return -1;
}

struct Rgb {
    int r, g, b;
};

Rgb Channels(unsigned int pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// What an opaque colour becomes under a box of `over` drawn at opacity alpha.
Rgb Blend(Rgb under, Rgb over, int alpha) {
    auto mix = [alpha](int u, int o) { return (o * alpha + u * (255 - alpha)) / 255; };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}

void ExpectNear(Rgb actual, Rgb expected, const char* what) {
    EXPECT_LE(std::abs(actual.r - expected.r), 3) << what;
    EXPECT_LE(std::abs(actual.g - expected.g), 3) << what;
    EXPECT_LE(std::abs(actual.b - expected.b), 3) << what;
}

class StageDrawTest : public StageTest {
protected:
    static constexpr Rgb kGround = {200, 100, 40};

    // The stage drawn over a known colour (the test's pictures have no pixels of their own).
    void DrawOverGround(LevelScene& scene) {
        DrawBox(0, 0, 640, 480, GetColor(kGround.r, kGround.g, kGround.b), 1);
        scene.Draw();
    }
    Rgb Pixel(int x, int y) { return Channels(harness.ReadPixel(x, y)); }

    // Drawn once before its first update, as during the opening transition: the view settles
    // on the hero standing on the bottom row.
    std::unique_ptr<LevelScene> Start(const std::vector<std::string>& rows) {
        auto scene = MakeStage(rows);
        scene->Draw();
        Frame(*scene);
        return scene;
    }
};

TEST_F(StageDrawTest, EverythingIsDrawnInItsFixedOrder) {
    auto rows = stage::OpenField(30);
    rows[10][6] = 'M';
    rows[9][8] = 'R';
    auto scene = Start(rows);
    scene->boss.active = true;
    Bomb bomb;
    bomb.x = 300;
    bomb.y = 640;
    bomb.vx = 0;
    scene->AddBomb(bomb);
    KetchapBall ball;
    ball.x = 200;
    ball.y = 600;
    scene->AddKetchap(ball);
    auto* item = new ItemBase();
    item->x = 250;
    item->y = 500;
    scene->AddItem(item);
    auto* explosion = new ExplosionEffect();
    explosion->x = 900;
    explosion->y = 100;
    explosion->harmsEnemies = false;
    scene->AddExplosionEffect(explosion);
    scene->AddLabel(new GameLabel(500, 300, 4321));
    scene->paused = true;

    int offsetX = 0;
    int offsetY = 0;
    scene->GetOffset(&offsetX, &offsetY);
    harness.ClearTrace();
    scene->Draw();
    const std::vector<std::string> lines = harness.Trace();
    const auto at = [&](int x, int y) {
        return " " + std::to_string(x - offsetX) + " " + std::to_string(y - offsetY) + " ";
    };

    const std::vector<int> order = {
        FirstLine(lines, {"DrawGraph 0 0 " + Handle(44) + " 1"}),
        FirstLine(lines, {"DrawGraph", " " + Handle(70) + " 1"}),
        FirstLine(lines, {"DrawGraph", at(6 * 64, 10 * 64)}),
        FirstLine(lines, {"DrawRotaGraph", at(300 + 32, 640 + 32)}),
        FirstLine(lines, {"DrawCircle", at(208, 608)}),
        FirstLine(lines, {"DrawGraph", at(250, 500), Handle(30)}),
        FirstLine(lines, {"DrawGraph", at(900 - 40, 100 - 40), Handle(56)}),
        FirstLine(lines, {"4321"}),
        FirstLine(lines, {"DrawGraph", at(8 * 64, 9 * 64), Handle(46)}),
        FirstLine(lines, {"DrawBox 10 3 265 67"}),
        FirstLine(lines, {"Rud Uzazoza"}),
        FirstLine(lines, {"DrawRotaGraph", " " + Handle(47) + " "}),
        FirstLine(lines, {"ＰＡＵＳＥ"}),
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(order[i], 0) << "step " << i;
        if (i > 0) {
            EXPECT_GT(order[i], order[i - 1]) << "step " << i;
        }
    }
}

TEST_F(StageDrawTest, TilesAndTheBossAreLimitedToTheView) {
    auto rows = stage::OpenField(30);
    rows[9][25] = 'R';
    auto scene = Start(rows);
    harness.ClearTrace();
    scene->Draw();
    // Ten ground cells in view; the boss far to the right is not drawn.
    EXPECT_EQ(harness.TraceCount(" " + Handle(70) + " 1"), 10);
    EXPECT_EQ(harness.TraceCount(" " + Handle(46) + " 1"), 0);

    scene->player.x = 25 * 64;
    scene->player.prevY = scene->player.y;
    harness.ClearTrace();
    scene->Draw();
    EXPECT_EQ(harness.TraceCount(" " + Handle(46) + " 1"), 1);
    scene->boss.disappearCounter = scene->boss.disappearDuration;
    harness.ClearTrace();
    scene->Draw();
    EXPECT_EQ(harness.TraceCount(" " + Handle(46) + " 1"), 0);
}

TEST_F(StageDrawTest, PausedFrameIsDimmedUnderItsGreyPanel) {
    auto scene = Start(stage::OpenField());
    Frame(*scene, {KEY_INPUT_ESCAPE});
    DrawOverGround(*scene);
    const Rgb dimmed = Blend(kGround, {0, 0, 0}, 128);
    ExpectNear(Pixel(50, 450), dimmed, "outside the panel");
    ExpectNear(Pixel(110, 370), Blend(dimmed, {204, 204, 204}, 128), "inside the panel");
    // The chosen entry is red, the others white.
    EXPECT_TRUE(harness.TraceContains("ゲームに戻る\" " + std::to_string(GetColor(255, 0, 0))));
    EXPECT_TRUE(harness.TraceContains("タイトルに戻る\" " + std::to_string(GetColor(255, 255, 255))));
}

TEST_F(StageDrawTest, GameOverDarkensTheStageUpToItsLimit) {
    auto scene = Start(stage::OpenField());
    scene->state = 1;
    const int cases[][2] = {{0, 0}, {100, 100}, {196, 196}, {400, 196}};
    for (const auto& c : cases) {
        scene->stateTimer = c[0];
        DrawOverGround(*scene);
        ExpectNear(Pixel(600, 450), Blend(kGround, {0, 0, 0}, c[1]), "veil");
    }
    // The animation: one piece every 8 frames, above the hero, the last from frame 56 on.
    for (const auto& [timer, piece] :
         std::vector<std::pair<int, int>>{{0, 82}, {7, 82}, {8, 83}, {55, 88}, {56, 89}, {500, 89}}) {
        scene->stateTimer = timer;
        harness.ClearTrace();
        scene->Draw();
        EXPECT_TRUE(harness.TraceContains(" " + Handle(piece) + " 1")) << timer;
        EXPECT_EQ(harness.TraceContains(" " + Handle(90) + " 1"), timer >= 63) << timer;
    }
}

TEST_F(StageDrawTest, GameClearWhitensTheStageWithItsCaption) {
    auto scene = Start(stage::OpenField());
    scene->state = 2;
    for (const int timer : {30, 62, 63, 300}) {
        scene->stateTimer = timer;
        harness.ClearTrace();
        DrawOverGround(*scene);
        ExpectNear(Pixel(600, 450), Blend(kGround, {255, 255, 255}, std::min(timer, 196)), "veil");
        EXPECT_EQ(harness.TraceContains("DrawGraph 0 0 " + Handle(91) + " 1"), timer >= 63) << timer;
    }
}

} // namespace
