// Whole stages frame by frame on small maps: hits, kills, scores and chains, the boss's share,
// the two ends of the stage, the pause menu and the reset chord.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectBase.h"
#include "Enemies.h"
#include "GameLabel.h"
#include "ItemBase.h"
#include "stage_fixture.h"

namespace {

using stage::StageTest;

// Open ground; the hero at cell (2, 10), a Moai at (10, 10) far enough not to flee.
std::vector<std::string> FieldWithMoai() {
    auto rows = stage::OpenField(30);
    // Rows are indexed row first, then column, so rows[10][10] is the cell that GetEnemies(10, 10)
    // in Start reads back, in x, y order.
    rows[10][10] = 'M';
    return rows;
}

// Gathers the value of each occupied label slot in slot order and skips null slots, so a single
// label compares equal to a one-element vector whatever the array's size.
std::vector<int> LabelValues(LevelScene const& scene) {
    std::vector<int> values;
    for (GameLabel const* label : scene.labels) {
        if (label != nullptr) values.push_back(label->value);
    }
    return values;
}

// Only slots holding an ExplosionEffect count, and null slots fall out too, since a dynamic_cast
// of a null pointer gives null. Slot order is kept, so {0, 1} says the chain-0 explosion sits in
// an earlier slot than the chain-1 one.
std::vector<int> Chains(LevelScene const& scene) {
    std::vector<int> chains;
    for (EffectBase const* effect : scene.effects) {
        if (auto const* explosion = dynamic_cast<ExplosionEffect const*>(effect))
            chains.push_back(explosion->chain);
    }
    return chains;
}

// Tests that loop make a new SceneManager before each Start, so a request left by the previous
// stage cannot still show in Requested().
class StageFrameTest : public StageTest {
protected:
    // A stage whose first play frame has brought the Moai into play.
    void Start(LevelScene::Option option = LevelScene::Normal) {
        // The first Frame takes the Moai from the map's placement into the stage's enemy slots.
        // The ASSERT checks that slot 0 and the map's template hold the same object, so tests may
        // change moai directly.
        scene = MakeStage(FieldWithMoai(), option);
        Frame(*scene);
        moai = scene->map.GetEnemies(10, 10)->enemy;
        ASSERT_EQ(scene->enemies[0], moai);
    }

    // A bomb lying still at x, of the hero's side or the boss's.
    Bomb StillBomb(int x, int y, bool hero) {
        // With vx 0 the bomb stays where it is put. harmsEnemies picks the side: true for the
        // hero's, false for the boss's, which is the kind that harms the hero in the game-over
        // test.
        Bomb bomb;
        bomb.x = x;
        bomb.y = y;
        bomb.vx = 0;
        bomb.harmsEnemies = hero;
        return bomb;
    }

    std::unique_ptr<LevelScene> scene;
    EnemyBase* moai = nullptr;
};

TEST_F(StageFrameTest, HerosBombKillsScoresOnceAndLeavesAChainOneExplosion) {
    Start();
    scene->AddBomb(StillBomb(moai->x, moai->y, true));
    // Clearing the trace here limits the sound counts below to this one frame, leaving out Start's
    // frame and the set-up.
    harness.ClearTrace();
    Frame(*scene);
    EXPECT_TRUE(moai->IsDisappearing());
    EXPECT_EQ(scene->player.score, 100);
    EXPECT_EQ(LabelValues(*scene), std::vector<int>{100});
    EXPECT_EQ(scene->labels[0]->x, moai->x);
    EXPECT_EQ(Chains(*scene), (std::vector<int>{0, 1})); // the bomb's, then the Moai's
    EXPECT_FALSE(scene->bombs[0].inUse);
    EXPECT_EQ(Plays(SoundSlot::Blast), 1);
    EXPECT_EQ(Plays(SoundSlot::EnemyBlast), 1);
}

// On a hard stage the blast leaves the Moai at 30 hp and unkilled, so no score. A ketchap ball
// then takes one point, 30 to 29.
TEST_F(StageFrameTest, HardStageHalvesTheHerosDamage) {
    Start(LevelScene::Hard);
    scene->AddBomb(StillBomb(moai->x, moai->y, true));
    Frame(*scene);
    EXPECT_EQ(moai->hp, 30);
    EXPECT_EQ(scene->player.score, 0);

    // Zeroed before the second hit; the test's own comment notes that the bomb's blast, left in
    // place, would hit again.
    moai->invincibleFrames = 0;
    // Every slot is nulled after the delete because the scene's own loops and its destructor walk
    // the same array.
    for (EffectBase*& effect : scene->effects) {
        delete effect; // the bomb's blast would hit it next
        effect = nullptr;
    }
    KetchapBall ball;
    ball.x = moai->x + 20;
    ball.y = moai->y + 20;
    scene->AddKetchap(ball);
    Frame(*scene);
    EXPECT_EQ(moai->hp, 29);
}

TEST_F(StageFrameTest, ExplosionChainsMultiplyTheScore) {
    // Pairs of {incoming chain, score multiplier}: each chain step doubles the 100 points, so 0
    // gives 100, 2 gives 400 and 8 gives 25600. Chain 9 also gives 25600, so the multiplier stops
    // at 256.
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 4}, {8, 256}, {9, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Start();
        auto* explosion = new ExplosionEffect();
        // The +32 offset on both axes is the Moai's centre, the same offset the radius test
        // measures from.
        explosion->x = moai->x + 32;
        explosion->y = moai->y + 32;
        explosion->frame = 5; // radius 20 in this update
        explosion->chain = c[0];
        scene->AddExplosionEffect(explosion);
        Frame(*scene);
        EXPECT_EQ(scene->player.score, 100 * c[1]);
        EXPECT_EQ(LabelValues(*scene), std::vector<int>{100 * c[1]});
        // The Moai's own explosion carries the chain one higher than the one that killed it.
        EXPECT_EQ(Chains(*scene), (std::vector<int>{c[0], c[0] + 1}));
    }
}

TEST_F(StageFrameTest, EnemyAtExactlyTheRadiusIsSparedTheBossIsNot) {
    auto rows = FieldWithMoai();
    rows[9][5] = 'R';
    scene = MakeStage(rows);
    Frame(*scene);
    moai = scene->enemies[0];
    ASSERT_NE(moai, nullptr);
    const int bossHp = scene->boss.hp;
    // Radius 20 this update: 20 to the right of the Moai's centre, 20 above the boss's.
    auto* atMoai = new ExplosionEffect();
    // Exactly 20 from the centre at radius 20: the Moai keeps all 60 hp, so an enemy is hit only
    // when strictly closer than the radius.
    atMoai->x = moai->x + 32 + 20;
    atMoai->y = moai->y + 32;
    atMoai->frame = 5;
    scene->AddExplosionEffect(atMoai);
    Frame(*scene);
    // The Moai keeps the full 60 here, while the boss below loses exactly 60 at the same distance.
    EXPECT_EQ(moai->hp, 60);

    // The boss sees the effects of the previous frame: radius 20 then.
    for (EffectBase*& effect : scene->effects) {
        delete effect;
        effect = nullptr;
    }
    int bx = 0;
    int by = 0;
    scene->boss.GetRectangle().GetCenterPosition(&bx, &by);
    auto* atBoss = new ExplosionEffect();
    atBoss->x = bx;
    atBoss->y = by - 20;
    atBoss->frame = 5;
    // Set by hand because the boss reads an effect's radius as it stood after the previous frame,
    // and this effect has had no frame of its own yet.
    atBoss->radius = 20;
    scene->AddExplosionEffect(atBoss);
    Frame(*scene);
    EXPECT_EQ(scene->boss.hp, bossHp - 60);
}

TEST_F(StageFrameTest, KetchapHitsEveryEnemyItTouchesAndKillsWithoutExplosion) {
    auto rows = FieldWithMoai();
    rows[10][11] = 'M';
    scene = MakeStage(rows);
    Frame(*scene);
    ASSERT_NE(scene->enemies[1], nullptr);
    for (EnemyBase* enemy : {scene->enemies[0], scene->enemies[1]})
        enemy->hp = 2;
    KetchapBall ball;
    // 11 * 64 - 8 = 696, just left of x 704 where the second Moai's cell starts, so one ball
    // overlaps both. y 660 lies inside row 10, which starts at 640.
    ball.x = 11 * 64 - 8; // across the line between the two
    ball.y = 660;
    scene->AddKetchap(ball);
    Frame(*scene);
    EXPECT_TRUE(scene->enemies[0]->IsDisappearing());
    EXPECT_TRUE(scene->enemies[1]->IsDisappearing());
    EXPECT_EQ(scene->player.score, 200);
    EXPECT_EQ(LabelValues(*scene), (std::vector<int>{100, 100}));
    // Ketchap kills make no explosions, so no chain values appear.
    EXPECT_TRUE(Chains(*scene).empty());
}

TEST_F(StageFrameTest, BombsOfOppositeSidesBlowEachOtherUpAndTheHerosStillHurts) {
    Start();
    // The boss's bomb in the lower slot sets off the hero's, which in its own turn, already
    // exploded, still kills the Moai it lies on.
    scene->AddBomb(StillBomb(moai->x - 30, moai->y, false));
    scene->AddBomb(StillBomb(moai->x, moai->y, true));
    // Two bombs of one side pass through each other.
    scene->AddBomb(StillBomb(600, 300, true));
    scene->AddBomb(StillBomb(600, 300, true));
    Frame(*scene);
    EXPECT_FALSE(scene->bombs[0].inUse);
    EXPECT_FALSE(scene->bombs[1].inUse);
    EXPECT_TRUE(moai->IsDisappearing());
    EXPECT_EQ(scene->player.score, 100);
    EXPECT_TRUE(scene->bombs[2].inUse);
    EXPECT_TRUE(scene->bombs[3].inUse);
    EXPECT_EQ(scene->bombs[2].life, 1);
}

TEST_F(StageFrameTest, HeroIsHurtByContactAndBlastsAndCollectsItems) {
    Start();
    const int hp = scene->player.hp;
    // Putting the Moai on the hero's corner gives the contact hit.
    moai->x = scene->player.x;
    moai->y = scene->player.y;
    Frame(*scene);
    EXPECT_EQ(scene->player.hp, hp - 1);

    // A blast of the enemies' side, centred on the hero, once he can be hurt again.
    scene->player.invincibleFrames = 0;
    // Moving the Moai back to its cell at x 640 ends the contact, so the second point lost comes
    // from the blast alone.
    moai->x = 10 * 64;
    int hx = 0;
    int hy = 0;
    scene->player.GetRectangle().GetCenterPosition(&hx, &hy);
    auto* blast = new ExplosionEffect();
    blast->x = hx;
    blast->y = hy;
    blast->frame = 5;
    blast->harmsEnemies = false;
    scene->AddExplosionEffect(blast);
    Frame(*scene);
    EXPECT_EQ(scene->player.hp, hp - 2);

    auto* item = new ItemBase();
    item->x = scene->player.x;
    item->y = scene->player.y;
    // A BombMaxUp pick-up raises maxBombCount by 5, empties the item slot and leaves a label 20 to
    // the right of the hero.
    item->type = BombMaxUp;
    const int maxBombs = scene->player.maxBombCount;
    scene->AddItem(item);
    Frame(*scene);
    EXPECT_EQ(scene->items[0], nullptr);
    EXPECT_EQ(scene->player.maxBombCount, maxBombs + 5);
    ASSERT_NE(scene->labels[0], nullptr);
    EXPECT_EQ(scene->labels[0]->itemType, BombMaxUp);
    EXPECT_EQ(scene->labels[0]->x, scene->player.x + 20);
}

TEST_F(StageFrameTest, DeadEnemyLeavesPlayForGood) {
    Start();
    moai->hp = 0;
    // One step short of disappearDuration, so this frame finishes the disappearing and frees the
    // slot.
    moai->disappearCounter = moai->disappearDuration - 1;
    Frame(*scene);
    EnemyTemplate* placed = scene->map.GetEnemies(10, 10);
    EXPECT_EQ(scene->enemies[0], nullptr);
    EXPECT_FALSE(placed->enabled);
    // Never again, even when its cell comes back into view.
    scene->frameCount += 10;
    Frame(*scene);
    EXPECT_EQ(scene->enemies[0], nullptr);
}

TEST_F(StageFrameTest, HeroDeathEndsInGameOverAndAsksForTheTitle) {
    Start();
    scene->player.hp = 1;
    scene->AddBomb(StillBomb(scene->player.x, scene->player.y, false));
    harness.ClearTrace();
    Frame(*scene);
    EXPECT_EQ(scene->state, 1);
    EXPECT_EQ(Plays(SoundSlot::HeroDeath), 1);
    // The ending frame draws the veil at opacity 0 and the first animation piece.
    EXPECT_TRUE(harness.TraceContains("SetDrawBlendMode 1 0"));
    EXPECT_TRUE(harness.TraceContains(" " + std::to_string(stage::kGraphBase + 82) + " 1"));

    // Counting from the ending frame: 61 frames with no jingle, a frame at stateTimer 62, and the
    // jingle on the next frame. Only then does Z ask for the title.
    Frames(*scene, 61);
    EXPECT_EQ(Plays(SoundSlot::GameOverJingle), 0);
    Frame(*scene);
    EXPECT_EQ(scene->stateTimer, 62);
    Frame(*scene);
    EXPECT_EQ(Plays(SoundSlot::GameOverJingle), 1);
    EXPECT_EQ(Requested(), SceneType_None);
    Frame(*scene, {KEY_INPUT_Z});
    EXPECT_EQ(Requested(), SceneType_Opening);
}

TEST_F(StageFrameTest, ZRightAfterTheEndAsksAtOnceAndFrame900AsksAnyway) {
    Start();
    // Setting hp 0 is enough to end the stage on the next frame, with no hit needed.
    scene->player.hp = 0;
    Frame(*scene);
    ASSERT_EQ(scene->state, 1);
    // Z at stateTimer 1, right after the end, already asks for the title.
    Frame(*scene, {KEY_INPUT_Z});
    EXPECT_EQ(scene->stateTimer, 1);
    EXPECT_EQ(Requested(), SceneType_Opening);

    manager = std::make_unique<SceneManager>();
    Start();
    scene->player.hp = 0;
    Frame(*scene);
    // After the ending frame, 899 quiet frames bring no request; the 900th asks for the title
    // without any key.
    Frames(*scene, 899);
    EXPECT_EQ(Requested(), SceneType_None);
    Frame(*scene);
    EXPECT_EQ(Requested(), SceneType_Opening);
}

TEST_F(StageFrameTest, BossDefeatEndsInGameClearAndAsksForTheEnding) {
    auto rows = FieldWithMoai();
    // The boss is placed at cell (6, 9), near the hero, where it is in play from the first frame.
    rows[9][6] = 'R';
    scene = MakeStage(rows);
    Frame(*scene);
    scene->boss.hp = 0;
    scene->boss.disappearCounter = scene->boss.disappearDuration - 1;
    // Dying together with the hero: the stage ends cleared, with the hero's end sound.
    scene->player.hp = 0;
    const int score = scene->player.score;
    harness.ClearTrace();
    Frame(*scene);
    EXPECT_EQ(scene->state, 2);
    EXPECT_EQ(scene->player.score, score + 8000);
    EXPECT_EQ(LabelValues(*scene), std::vector<int>{8000});
    EXPECT_EQ(Plays(SoundSlot::HeroDeath), 1);
    // The fanfare has played once after 63 more frames; Z then asks for the ending.
    Frames(*scene, 63);
    EXPECT_EQ(Plays(SoundSlot::Fanfare), 1);
    Frame(*scene, {KEY_INPUT_Z});
    EXPECT_EQ(Requested(), SceneType_Ending);
}

TEST_F(StageFrameTest, BossOutsideTheActiveAreaNeitherMovesNorDies) {
    auto rows = stage::OpenField(40);
    // Column 35 of a 40-wide field lies outside the active area. Even made active with 0 hp, the
    // boss's disappear counter stays at 1 through 100 frames and the stage stays in state 0.
    rows[9][35] = 'R';
    scene = MakeStage(rows);
    scene->boss.active = true;
    scene->boss.hp = 0;
    scene->boss.disappearCounter = 1;
    Frames(*scene, 100);
    EXPECT_EQ(scene->boss.disappearCounter, 1);
    EXPECT_EQ(scene->state, 0);
}

TEST_F(StageFrameTest, PauseMenuWrapsAndActsOnTheEntryChosen) {
    Start();
    Frame(*scene, {KEY_INPUT_ESCAPE});
    ASSERT_TRUE(scene->paused);
    const int frame = scene->frameCount;
    const int x = moai->x;
    // From entry 0, Up wraps to entry 2; Down from 2 wraps back to 0.
    Frame(*scene, {KEY_INPUT_UP});
    EXPECT_EQ(scene->pauseCursor, 2);
    // Each move is followed by a frame with all keys released, so every press starts from no keys
    // held.
    Frame(*scene);
    Frame(*scene, {KEY_INPUT_DOWN});
    EXPECT_EQ(scene->pauseCursor, 0);
    Frame(*scene);
    Frame(*scene, {KEY_INPUT_UP, KEY_INPUT_DOWN}); // Up alone counts
    EXPECT_EQ(scene->pauseCursor, 2);
    // While paused, neither the frame count nor the Moai moves.
    EXPECT_EQ(scene->frameCount, frame);
    EXPECT_EQ(moai->x, x);
    // The music sank to level 15 and stays there.
    EXPECT_EQ(scene->GetFadeLevel(), 20);
    Frames(*scene, 20);
    EXPECT_EQ(scene->GetFadeLevel(), 15);

    // Up with Z: the entry above the selected one, "ゲームをやり直す".
    Frame(*scene, {KEY_INPUT_UP, KEY_INPUT_Z});
    EXPECT_EQ(scene->pauseCursor, 1);
    EXPECT_EQ(Requested(), SceneType_Level);
}

TEST_F(StageFrameTest, RestartAsksForTheSameOption) {
    const std::pair<LevelScene::Option, SceneType> cases[] = {
        {LevelScene::Normal, SceneType_Level},
        {LevelScene::Hard, SceneType_LevelHard},
        {LevelScene::Unlimited, SceneType_LevelUnlimited}};
    for (const auto& [option, request] : cases) {
        manager = std::make_unique<SceneManager>();
        Start(option);
        Frame(*scene, {KEY_INPUT_ESCAPE});
        // Down from entry 0 selects entry 1, whose request follows the stage's option.
        Frame(*scene, {KEY_INPUT_DOWN});
        Frame(*scene, {KEY_INPUT_Z});
        EXPECT_EQ(Requested(), request) << option;
    }
    // The third entry: the title.
    manager = std::make_unique<SceneManager>();
    Start();
    Frame(*scene, {KEY_INPUT_ESCAPE});
    // Up from entry 0 wraps to entry 2, the title.
    Frame(*scene, {KEY_INPUT_UP});
    Frame(*scene, {KEY_INPUT_Z});
    EXPECT_EQ(Requested(), SceneType_Opening);
}

TEST_F(StageFrameTest, BackToTheGameWithEscapeInTheSameFramePausesAgain) {
    Start();
    Frame(*scene, {KEY_INPUT_ESCAPE});
    Frame(*scene);
    // Z closes the menu and Escape in the same frame opens it again.
    Frame(*scene, {KEY_INPUT_Z, KEY_INPUT_ESCAPE});
    EXPECT_TRUE(scene->paused);
    Frame(*scene);
    Frame(*scene, {KEY_INPUT_Z});
    EXPECT_FALSE(scene->paused);
    // The menu reopens on the entry chosen last.
    Frame(*scene, {KEY_INPUT_ESCAPE});
    Frame(*scene, {KEY_INPUT_DOWN});
    // Escape alone also closes the menu. When it reopens, the cursor is still on entry 1, chosen
    // before closing.
    Frame(*scene, {KEY_INPUT_ESCAPE});
    EXPECT_FALSE(scene->paused);
    Frame(*scene);
    Frame(*scene, {KEY_INPUT_ESCAPE});
    EXPECT_TRUE(scene->paused);
    EXPECT_EQ(scene->pauseCursor, 1);
}

TEST_F(StageFrameTest, EscapeInTheEndingFrameLeavesTheMenuShownButDeaf) {
    Start();
    scene->player.hp = 0;
    // Escape in the frame the stage ends both pauses and ends, giving state 1 with the menu up.
    Frame(*scene, {KEY_INPUT_ESCAPE});
    EXPECT_EQ(scene->state, 1);
    EXPECT_TRUE(scene->paused);
    harness.ClearTrace();
    Frame(*scene, {KEY_INPUT_DOWN});
    Frame(*scene, {KEY_INPUT_ESCAPE});
    EXPECT_TRUE(scene->paused);
    EXPECT_EQ(scene->pauseCursor, 0);
    // The menu is still drawn in both frames, yet Down and Escape change neither the cursor nor
    // the pause.
    EXPECT_EQ(harness.TraceCount("ＰＡＵＳＥ"), 2 * 2); // text and shadow, in both frames
}

TEST_F(StageFrameTest, ResetChordAsksForTheTitleInEveryState) {
    // E, S and C held together form the chord.
    const std::vector<int> chord = {KEY_INPUT_E, KEY_INPUT_S, KEY_INPUT_C};
    // Kind 0 is play, 1 is paused, 2 is the game-over state and 3 is state forced to 2, the
    // cleared end.
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        manager = std::make_unique<SceneManager>();
        Start();
        if (kind == 1) Frame(*scene, {KEY_INPUT_ESCAPE});
        if (kind >= 2) {
            scene->player.hp = 0;
            Frame(*scene);
            if (kind == 3) scene->state = 2;
        }
        ASSERT_EQ(Requested(), SceneType_None);
        Frame(*scene, chord);
        EXPECT_EQ(Requested(), SceneType_Opening);
    }
}

} // namespace
