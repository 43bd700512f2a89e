// Whole runs of both executables through the stage: from the title menu into play, the pause
// menu's restart, a game over back to the title, the hidden title chords, the reset chord and the
// window switch during play. Seeds are fixed; the runs are unpaced.
//
// Timeline of the scripts below: Z at 10 opens the menu, Z at 20 starts the game; the scene
// manager closes the title over 46 frames and opens the stage over 30, so the stage takes input
// from about frame 97.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::GameRun;
using e2e::InputScript;

constexpr const char* kTitleMusic = "music/title.ogg";
constexpr const char* kStageMusic = "music/Advance of Prince-Red=Check.ogg";
constexpr const char* kEndingMusic = "music/ending.ogg";

InputScript StartGame() {
    return InputScript().Tap(10, e2e::kZ).Tap(20, e2e::kZ);
}

GameRun RunScript(const std::string& executable, long frames, const InputScript& input,
                  const std::vector<long>& screenshots = {}) {
    e2e::RunOptions options;
    options.executable = executable;
    options.frames = frames;
    options.input = input;
    options.screenshots = screenshots;
    return e2e::RunGame(options);
}

// Frames in which the music of path started looping from its beginning.
std::vector<long> MusicStarts(const GameRun& run, const std::string& path) {
    const std::string handle = run.LoadedHandle(path);
    return handle.empty() ? std::vector<long>{} : run.FramesOf("PlaySoundMem " + handle + " 3 1");
}

// The score shown in the hero's panel in the last frame that drew it.
std::string LastScore(const GameRun& run) {
    std::string score;
    for (const std::string& line : run.trace) {
        const std::string call = e2e::CallOf(line);
        if (call.rfind("DrawFormatString 40 73 ", 0) == 0) {
            score = call.substr(call.rfind(' ') + 1);
        }
    }
    return score;
}

std::vector<std::string> CallsOfFrame(const GameRun& run, long frame) {
    std::vector<std::string> calls;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i) {
        if (run.FrameOf(i) == frame) {
            calls.push_back(e2e::CallOf(run.trace[static_cast<size_t>(i)]));
        }
    }
    return calls;
}

class StageFlow : public ::testing::TestWithParam<const char*> {};

TEST_P(StageFlow, MenuStartsTheStageAndThePauseMenuRestartsIt) {
    // Escape pauses, Down selects "ゲームをやり直す", Z restarts the same stage.
    InputScript input = StartGame();
    input.Hold(100, e2e::kRight, 30).Tap(150, e2e::kEscape).Tap(170, e2e::kDown).Tap(190, e2e::kZ);
    const GameRun run = RunScript(GetParam(), 330, input, {160});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    EXPECT_EQ(MusicStarts(run, kTitleMusic), std::vector<long>{0});
    const std::vector<long> stage = MusicStarts(run, kStageMusic);
    ASSERT_EQ(stage.size(), 2u) << "the stage starts, then starts again";
    EXPECT_LT(stage[0], 100);
    const long pause = run.Find("DrawString 220 150 \"～～ ＰＡＵＳＥ ～～\"");
    ASSERT_GE(pause, 0);
    EXPECT_EQ(run.FrameOf(pause), 150);
    const long restart = run.Find("DrawString 250 240 \"ゲームをやり直す\" 16711680", pause);
    ASSERT_GE(restart, 0) << "Down selects the restart";
    EXPECT_GT(stage[1], run.FrameOf(restart));
    // A fresh stage: its opening frames draw exactly what the first visit's did.
    for (long k : {1L, 25L}) {
        EXPECT_EQ(CallsOfFrame(run, stage[1] + k), CallsOfFrame(run, stage[0] + k)) << k;
    }
    const long secondStart = run.Find("PlaySoundMem " + run.LoadedHandle(kStageMusic) + " 3 1", restart);
    EXPECT_EQ(run.Find("ＰＡＵＳＥ", secondStart), -1);

    EXPECT_PICTURE(run.Screenshot(160), "stage_pause");
}

TEST_P(StageFlow, HeroLosesEveryHitPointThenZReturnsToTheTitle) {
    // Walk right into the first Zuvivad and stay: it keeps touching the hero, one hit point every
    // 180 frames of invincibility, from 5 down to 0.
    InputScript input = StartGame();
    input.Hold(100, e2e::kRight, 150).Tap(1330, e2e::kZ);
    const GameRun run = RunScript(GetParam(), 1500, input, {1320});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    const long dead = run.Find("DrawFormatString 10 25 16711680 \" 0 /  5\"");
    ASSERT_GE(dead, 0) << "the hero's panel reaches 0 hit points";
    const std::string gameOverSound = run.LoadedHandle("music/SE/gameover.ogg");
    const std::vector<long> jingle = run.FramesOf("PlaySoundMem " + gameOverSound + " 1 1");
    ASSERT_EQ(jingle.size(), 1u);
    EXPECT_EQ(jingle[0], run.FrameOf(dead) + 63) << "the jingle comes 63 frames after the end";
    const std::string caption = run.LoadedHandle("graphics/gameover_font.png");
    EXPECT_GE(run.Find("DrawGraph 0 0 " + caption + " 1", dead), 0);

    const std::vector<long> title = MusicStarts(run, kTitleMusic);
    ASSERT_EQ(title.size(), 2u) << "Z after the game over brings the title back";
    EXPECT_GT(title[1], 1330);
    EXPECT_GE(run.Find("DrawString 250 290 \"[Ｚ]([１])を押してね\"", run.Find("PlaySoundMem", dead + 1)), 0);

    EXPECT_PICTURE(run.Screenshot(1320), "stage_game_over");
}

TEST_P(StageFlow, ResetChordInTheStageReturnsToTheTitle) {
    InputScript input = StartGame();
    input.Chord(200, {e2e::kE, e2e::kS, e2e::kC}, 4);
    const GameRun run = RunScript(GetParam(), 330, input);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    ASSERT_EQ(MusicStarts(run, kStageMusic).size(), 1u);
    const std::vector<long> title = MusicStarts(run, kTitleMusic);
    ASSERT_EQ(title.size(), 2u);
    // The chord is polled in frame 200; the iris closes over 46 frames and the title starts.
    EXPECT_GE(title[1], 200 + 46);
    EXPECT_LE(title[1], 200 + 48);
}

TEST_P(StageFlow, ResetChordInTheEndingReturnsToTheTitle) {
    InputScript input;
    input.Press(5, e2e::kLeftCtrl).Tap(6, e2e::kS).Release(9, e2e::kLeftCtrl);
    input.Chord(300, {e2e::kE, e2e::kS, e2e::kC}, 4);
    const GameRun run = RunScript(GetParam(), 420, input);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    ASSERT_EQ(MusicStarts(run, kEndingMusic).size(), 1u);
    const std::vector<long> title = MusicStarts(run, kTitleMusic);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_GE(title[1], 300 + 46);
    EXPECT_LE(title[1], 300 + 48);
}

// Left Ctrl with a letter on the title. Each run then walks right and throws one bomb at the first
// Zuvivad: on the normal stage (60 damage) it dies and scores, on the hard stage (30) it lives.
struct Chord {
    const char* name;
    int key;
    const char* music;
    const char* bombPanel; // the hero's bomb count as the panel shows it
    bool bombKills;
};

class HiddenChords : public ::testing::TestWithParam<std::tuple<const char*, Chord>> {};

TEST_P(HiddenChords, LeadToTheirStage) {
    const auto& [executable, chord] = GetParam();
    InputScript input;
    input.Press(5, e2e::kLeftCtrl).Tap(6, chord.key).Release(9, e2e::kLeftCtrl);
    input.Hold(100, e2e::kRight, 150).Tap(300, e2e::kZ);
    const GameRun run = RunScript(executable, 420, input);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    const std::vector<long> music = MusicStarts(run, chord.music);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_LT(music[0], 60) << "the chord acts at once, without the menu";
    const std::string notion = run.LoadedHandle("music/SE/notion.ogg");
    EXPECT_EQ(run.FramesOf("PlaySoundMem " + notion + " 1 1").size(), 1u);
    EXPECT_GE(run.Find(std::string("DrawFormatString 106 25 16777215 \"") + chord.bombPanel + "\""), 0);
    const std::string explosion = run.LoadedHandle("music/SE/explosion01.ogg");
    EXPECT_FALSE(run.FramesOf("PlaySoundMem " + explosion + " 1 1").empty()) << "the bomb went off";
    EXPECT_EQ(LastScore(run) != "\"00000000\"", chord.bombKills) << LastScore(run);
}

INSTANTIATE_TEST_SUITE_P(
    BothExecutables, HiddenChords,
    ::testing::Combine(::testing::Values("Brisel", "BriselSub"),
                       ::testing::Values(Chord{"Hard", e2e::kH, kStageMusic, " 9 / 10", false},
                                         Chord{"Unlimited", e2e::kE, kStageMusic, "∞ / 10", true})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

TEST_P(StageFlow, WindowSwitchTwiceDuringPlayBringsTheImagesBack) {
    // Paused, so that nothing moves between the pictures.
    InputScript input = StartGame();
    input.Hold(100, e2e::kRight, 30).Tap(150, e2e::kEscape).Tap(170, e2e::kF4).Tap(200, e2e::kF4);
    const GameRun run = RunScript(GetParam(), 240, input, {160, 171, 172, 230});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    EXPECT_EQ(run.FramesOf("ChangeWindowMode 0"), std::vector<long>{171});
    EXPECT_EQ(run.FramesOf("ChangeWindowMode 1"), (std::vector<long>{0, 201}));
    // Every image is loaded three times: at start-up and after each switch, in the next frame.
    const long loads = run.Count("LoadGraph \"graphics/kabegami.png\"");
    EXPECT_EQ(loads, 3);
    const long reload = run.Find("LoadGraph \"graphics/kabegami.png\"", run.Find("ChangeWindowMode 0"));
    EXPECT_EQ(run.FrameOf(reload), 172);

    const auto before = e2e::DecodePng(run.Screenshot(160));
    const auto switching = e2e::DecodePng(run.Screenshot(171));
    const auto after = e2e::DecodePng(run.Screenshot(172));
    const auto back = e2e::DecodePng(run.Screenshot(230));
    ASSERT_TRUE(before && switching && after && back);
    // In the switching frame the ground and the wallpaper are missing; one frame later they are back.
    EXPECT_NE(before->At(320, 440), 0u);
    EXPECT_EQ(switching->At(320, 440), 0u);
    EXPECT_EQ(switching->At(600, 40), 0u);
    EXPECT_EQ(after->pixels, before->pixels);
    EXPECT_EQ(back->pixels, before->pixels);
}

INSTANTIATE_TEST_SUITE_P(BothExecutables, StageFlow, ::testing::Values("Brisel", "BriselSub"),
                         e2e::ExecutableName());

} // namespace
