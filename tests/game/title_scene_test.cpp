// The title scene inside the scene manager: prompt page, menu, hidden jumps, attract request,
// Escape and the music fade.
#include <gtest/gtest.h>

#include <string>

#include "Deliverable.h"
#include "DxLib.h"
#include "GameHarness.h"
#include "GameResourse.h"
#include "OpeningScene.h"
#include "PlatformAutomation.h"
#include "SceneManager.h"

namespace {

using exbtest::GameHarness;

// Reads the handle stored for a sound slot of the resource singleton and returns it as decimal
// text, so a test can build the exact trace line of a PlaySoundMem call on that sound.
std::string Handle(int slot) {
    return std::to_string(GameResourse::Instance().sound[slot].handle);
}

// Each test gets a new harness and a new scene manager whose current scene is the title. Title()
// casts the current scene and is only called while the title is still current.
class TitleSceneTest : public ::testing::Test {
protected:
    OpeningScene& Title() { return *dynamic_cast<OpeningScene*>(manager.GetCurrentScene()); }

    // Presses a key for one frame (a fresh press in that frame's update), then lets it go.
    void Tap(int key) {
        harness.Tap(manager, key);
        // The second frame runs with the key released, so a later Tap of the same key counts as a
        // new press; the cursor steps in MenuCursorWrapsBothWays depend on this.
        harness.RunFrame(manager);
    }

    void OpenMenu() {
        // One frame moves the timer from -1 to 0. The Z tap that follows opens the menu (mode 1),
        // and the assertion fails the test if it did not.
        harness.RunFrame(manager);
        Tap(KEY_INPUT_Z);
        ASSERT_EQ(Title().GetMode(), 1);
    }

    GameHarness harness;
    SceneManager manager;
};

TEST(TitlePromptAlpha, BlinkFormula) {
    // The table describes a triangle wave with a period of 120. It rises as t*255/60 with
    // truncation (59 → 250), falls from 255 in the same steps (61 → 255−4 = 251, 119 → 5), and
    // wraps at 120 → 0. 1799 = 14·120 + 119 gives 5. A time of -1 gives -4, so negative times are
    // neither clamped nor wrapped.
    const int cases[][2] = {{-1, -4},  {0, 0},   {1, 4},   {59, 250}, {60, 255},
                            {61, 251}, {119, 5}, {120, 0}, {1799, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(OpeningScene::PromptAlpha(c[0]), c[1]) << c[0];
    }
}

TEST_F(TitleSceneTest, PromptPageDrawsWithItsBlink) {
    ASSERT_TRUE(harness.Started());
    EXPECT_EQ(Title().GetTimer(), -1);
    // The timer starts at -1 and adds one per update, so 60 frames end at 59. The expected blend
    // line therefore carries PromptAlpha(59) = 250.
    harness.RunFrames(manager, 60);
    EXPECT_EQ(Title().GetTimer(), 59);
    const std::vector<std::string> frame = harness.TraceOfLastFrame();
    const std::string wallpaper = std::to_string(GameResourse::Instance().graph[44]);
    const std::string lettering = std::to_string(GameResourse::Instance().graph[45]);
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawGraph 0 0 " + wallpaper + " 1"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawGraph 0 0 " + lettering + " 1"));
    EXPECT_TRUE(GameHarness::Contains(frame, "SetDrawBlendMode 1 250"));
    // The prompt is drawn twice: in black at (253, 293), then in white (16777215) at (250, 290),
    // three pixels up and to the left of the black copy.
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawString 253 293 \"[Ｚ]([１])を押してね\" 0 0"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawString 250 290 \"[Ｚ]([１])を押してね\" 16777215 65793"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawRotaGraph 200 297 0.5 0"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawRotaGraph 470 297 0.5 0"));
    EXPECT_FALSE(GameHarness::Contains(frame, "ゲームを始める"));
}

TEST_F(TitleSceneTest, AttractRequestAfter1800UpdatesOnThePrompt) {
    // 1800 updates take the timer to 1799 without a request. The 1801st update makes the attract
    // request. The manager shows transition state 1 only one frame after that.
    harness.RunFrames(manager, 1800);
    EXPECT_EQ(Title().GetTimer(), 1799);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Attract);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetTransitionState(), 1);
}

TEST_F(TitleSceneTest, ZInThe1801stUpdateOpensTheMenuInstead) {
    harness.RunFrames(manager, 1800);
    // This Tap runs the 1801st update with Z down. Z opens the menu in that update and no attract
    // request is made, unlike Escape in the test below.
    harness.Tap(manager, KEY_INPUT_Z);
    EXPECT_EQ(Title().GetMode(), 1);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
}

TEST_F(TitleSceneTest, EscapeOnThePromptQuitsOnlyInBrisel) {
    harness.RunFrame(manager);
    harness.Tap(manager, KEY_INPUT_ESCAPE);
    // kBrisel is a compile-time flag. Comparing against it, instead of branching, checks both
    // builds: a quit request appears only where the flag is true.
    EXPECT_EQ(PlatformAutomation::IsQuitRequested(), kBrisel);
    // The frame loop ends at the head of the next frame.
    EXPECT_EQ(harness.RunFrame(manager), !kBrisel);
}

TEST_F(TitleSceneTest, EscapeIsIgnoredOnceTheAttractTimeHasCome) {
    harness.RunFrames(manager, 1800);
    // Escape in the 1801st update leaves the attract request in place, and no quit is requested
    // even where kBrisel is true.
    harness.Tap(manager, KEY_INPUT_ESCAPE);
    EXPECT_FALSE(PlatformAutomation::IsQuitRequested());
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Attract);
}

TEST_F(TitleSceneTest, MenuCursorWrapsBothWays) {
    OpenMenu();
    struct Step {
        int key;
        int cursor;
    };
    // The menu has three entries, 0 to 2. Up from 0 wraps to 2, and Down from 2 wraps to 0. Every
    // step also expects sound slot 8 to be played once, from the top.
    const Step steps[] = {{KEY_INPUT_UP, 2},   {KEY_INPUT_UP, 1},   {KEY_INPUT_UP, 0},
                          {KEY_INPUT_DOWN, 1}, {KEY_INPUT_DOWN, 2}, {KEY_INPUT_DOWN, 0}};
    for (const Step& step : steps) {
        // The trace is cleared before each step, so the sound check sees only that tap's calls.
        harness.ClearTrace();
        Tap(step.key);
        EXPECT_EQ(Title().GetCursor(), step.cursor);
        EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + Handle(8) + " 1 1"));
    }
    // Up and Down pressed together: Up only.
    harness.Press(KEY_INPUT_UP);
    harness.Press(KEY_INPUT_DOWN);
    harness.RunFrame(manager);
    // The loop ends at cursor 0. Up alone gives 2 and Down alone would give 1, so 2 shows that Up
    // was taken.
    EXPECT_EQ(Title().GetCursor(), 2);
}

TEST_F(TitleSceneTest, MenuDrawsTheSelectedEntryInRed) {
    // One Down selects entry 1, drawn in 16711680 while the others stay white. Entries are 40
    // pixels apart from y 260, and the arrows sit 7 pixels below the selected row (300 + 7 = 307),
    // as they do beside the prompt (290 + 7 = 297).
    OpenMenu();
    Tap(KEY_INPUT_DOWN);
    const std::vector<std::string> frame = harness.TraceOfLastFrame();
    EXPECT_TRUE(GameHarness::Contains(frame, "SetDrawBlendMode 1 128"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawBox 100 220 540 400 0 1"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawString 250 260 \"ゲームを始める\" 16777215"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawString 250 300 \"操作説明\" 16711680"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawString 250 340 \"ゲームをやめる\" 16777215"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawRotaGraph 200 307 0.5 0"));
    EXPECT_TRUE(GameHarness::Contains(frame, "DrawRotaGraph 440 307 0.5 0"));
    EXPECT_FALSE(GameHarness::Contains(frame, "を押してね"));
}

TEST_F(TitleSceneTest, ZOpeningTheMenuIgnoresArrowsAndEscape) {
    harness.RunFrame(manager);
    harness.Press(KEY_INPUT_DOWN);
    harness.Press(KEY_INPUT_ESCAPE);
    // Z, Down and Escape are all pressed in one update. Only Z acts: the menu opens with the
    // cursor at 0, sound slot 13 plays, and no quit is requested.
    harness.Press(KEY_INPUT_Z);
    harness.RunFrame(manager);
    EXPECT_EQ(Title().GetMode(), 1);
    EXPECT_EQ(Title().GetCursor(), 0);
    EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + Handle(13) + " 1 1"));
    EXPECT_FALSE(PlatformAutomation::IsQuitRequested());
}

TEST_F(TitleSceneTest, MenuEntriesRequestTheirScenes) {
    struct Case {
        int downs;
        SceneType request;
    };
    // Four Downs wrap to entry 1 (4 mod 3) and three Downs wrap to entry 0 (3 mod 3). Each case
    // builds a new manager while the harness is reused.
    for (const Case& c : {Case{0, SceneType_Level}, Case{1, SceneType_Tutorial}, Case{4, SceneType_Tutorial},
                          Case{3, SceneType_Level}}) {
        SceneManager fresh;
        const auto tap = [&](int key) {
            harness.Tap(fresh, key);
            harness.RunFrame(fresh);
        };
        harness.RunFrame(fresh);
        tap(KEY_INPUT_Z);
        for (int i = 0; i < c.downs; ++i) {
            tap(KEY_INPUT_DOWN);
        }
        harness.ClearTrace();
        // This Tap runs the confirming update. The request is read right after it, and the
        // RunFrame that follows releases Z before the next case.
        harness.Tap(fresh, KEY_INPUT_Z);
        EXPECT_EQ(fresh.GetRequestedScene(), c.request) << c.downs;
        EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + Handle(13) + " 1 1"));
        harness.RunFrame(fresh);
    }
}

TEST_F(TitleSceneTest, LeavingTheMenu) {
    harness.RunFrames(manager, 1000);
    Tap(KEY_INPUT_Z);
    ASSERT_EQ(Title().GetMode(), 1);
    // After 1000 frames the timer is 999, and the Z update still counts as a prompt update (999 →
    // 1000). The unchanged 1000 after the menu frames shows that the menu does not advance the
    // timer.
    ASSERT_EQ(Title().GetTimer(), 1000);

    // "ゲームをやめる" keeps the timer: the attract request comes after 800 more prompt updates.
    Tap(KEY_INPUT_UP);
    harness.Tap(manager, KEY_INPUT_Z);
    EXPECT_EQ(Title().GetMode(), 0);
    EXPECT_EQ(Title().GetTimer(), 1000);
    // 799 more prompt updates take the timer to 1799. The next update makes the attract request,
    // the same threshold as in the first attract test.
    harness.RunFrames(manager, 799);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.RunFrame(manager);
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_Attract);
}

TEST_F(TitleSceneTest, EscapeLeavesTheMenuAndRestartsTheTimer) {
    harness.RunFrames(manager, 500);
    Tap(KEY_INPUT_Z);
    Tap(KEY_INPUT_DOWN);
    harness.ClearTrace();
    // Escape in the menu returns to the prompt with the timer reset to 0, plays sound slot 22 and
    // requests no quit.
    harness.Tap(manager, KEY_INPUT_ESCAPE);
    EXPECT_EQ(Title().GetMode(), 0);
    EXPECT_EQ(Title().GetTimer(), 0);
    EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + Handle(22) + " 1 1"));
    EXPECT_FALSE(PlatformAutomation::IsQuitRequested());
    // The cursor is kept for the next visit of the menu.
    harness.RunFrame(manager);
    Tap(KEY_INPUT_Z);
    EXPECT_EQ(Title().GetCursor(), 1);
}

TEST_F(TitleSceneTest, HiddenJumpsWithLeftCtrl) {
    struct Case {
        std::initializer_list<int> keys;
        SceneType request;
    };
    // A case succeeds only when left Ctrl and the letter are down in the same fresh update, and
    // success also plays sound slot 21. F+H gives LevelHard and E+S gives Ending, which fits
    // letters checked in the order S, H, E, F. ReleaseAll stops keys from leaking into the next
    // case's manager.
    const Case cases[] = {
        {{KEY_INPUT_LCONTROL, KEY_INPUT_S}, SceneType_Ending},
        {{KEY_INPUT_LCONTROL, KEY_INPUT_H}, SceneType_LevelHard},
        {{KEY_INPUT_LCONTROL, KEY_INPUT_E}, SceneType_LevelUnlimited},
        {{KEY_INPUT_LCONTROL, KEY_INPUT_F}, SceneType_ClumsyDemo},
        // Tested in table order: the first letter wins.
        {{KEY_INPUT_LCONTROL, KEY_INPUT_F, KEY_INPUT_H}, SceneType_LevelHard},
        {{KEY_INPUT_LCONTROL, KEY_INPUT_E, KEY_INPUT_S}, SceneType_Ending},
        // Without left Ctrl, or with the right one, nothing.
        {{KEY_INPUT_S}, SceneType_None},
        {{KEY_INPUT_RCONTROL, KEY_INPUT_H}, SceneType_None},
    };
    for (const Case& c : cases) {
        SceneManager fresh;
        harness.RunFrame(fresh);
        harness.ClearTrace();
        for (int key : c.keys) {
            harness.Press(key);
        }
        harness.RunFrame(fresh);
        harness.ReleaseAll();
        EXPECT_EQ(fresh.GetRequestedScene(), c.request);
        EXPECT_EQ(harness.TraceContains("PlaySoundMem " + Handle(21) + " 1 1"), c.request != SceneType_None);
    }
}

TEST_F(TitleSceneTest, HiddenJumpNeedsAFreshLetterAndWinsOverTheMenu) {
    // A letter already held when Ctrl comes down does not jump.
    harness.RunFrame(manager);
    harness.Press(KEY_INPUT_H);
    harness.RunFrame(manager);
    harness.Press(KEY_INPUT_LCONTROL);
    harness.RunFrames(manager, 3);
    // H went down before Ctrl, and no later update saw H pressed anew, so three frames with both
    // keys held make no request.
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_None);
    harness.ReleaseAll();
    harness.RunFrame(manager);

    // In the menu, Z on the first entry together with Ctrl+F: the later request wins.
    Tap(KEY_INPUT_Z);
    ASSERT_EQ(Title().GetMode(), 1);
    harness.Press(KEY_INPUT_Z);
    harness.Press(KEY_INPUT_LCONTROL);
    harness.Press(KEY_INPUT_F);
    harness.RunFrame(manager);
    // Z on entry 0 would request Level. ClumsyDemo as the result shows that the hidden jump is
    // handled after the menu in the same update and overwrites its request.
    EXPECT_EQ(manager.GetRequestedScene(), SceneType_ClumsyDemo);
}

TEST_F(TitleSceneTest, MusicStartsAtFullVolumeAndFadesOut) {
    const std::string music = Handle(0);
    EXPECT_TRUE(harness.TraceContains("ChangeVolumeSoundMem 255 " + music));
    // Volume 255 is set before playback starts. Play type 3 is the looping background mode in
    // DxLib.
    EXPECT_TRUE(harness.TraceContains("PlaySoundMem " + music + " 3 1"));
    harness.ClearTrace();

    std::vector<std::string> expected;
    for (int level = 24; level >= 1; --level) {
        // The expected fade has 24 volume steps of level*255/25, from 24 → 244 down to 1 → 10,
        // then a stop.
        expected.push_back("ChangeVolumeSoundMem " + std::to_string(level * 255 / 25) + " " + music);
    }
    expected.push_back("StopSoundMem " + music);
    for (int i = 0; i < 40; ++i) {
        // Forty calls produce only these 25 lines, so FadeOut does nothing once the fade level has
        // reached 0.
        Title().FadeOut(0);
    }
    std::vector<std::string> calls;
    for (const std::string& line : harness.Trace()) {
        // This drops the first word of each trace line, the frame number, so only the call and its
        // arguments are compared.
        calls.push_back(line.substr(line.find(' ') + 1));
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(Title().GetFadeLevel(), 0);
}

} // namespace
