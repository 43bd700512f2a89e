// The image and sound tables: every slot, the loading kinds, Brisel's loop starts and pan, and
// the image reload after a window switch.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Deliverable.h"
#include "DxLib.h"
#include "GameHarness.h"
#include "GameResourse.h"

namespace {

using exbtest::GameHarness;

// After a full load these 20 image slots stay 0: 3-9, 14-19, 24-29 and 39.
bool IsNeverFilledImage(int slot) {
    return (slot >= 3 && slot <= 9) || (slot >= 14 && slot <= 19) || (slot >= 24 && slot <= 29) || slot == 39;
}

// These four sound slots stay 0 even when every file is missing.
bool IsNeverLoadedSound(int slot) {
    return slot == 8 || slot == 9 || slot == 20 || slot == 22;
}

// Joins the trace with the frame numbers dropped and one call per line. Tests can then search it
// with find and compare positions to check load order.
std::string Calls(GameHarness& harness) {
    std::string calls;
    for (const std::string& line : harness.Trace()) {
        calls += line.substr(line.find(' ') + 1);
        calls += '\n';
    }
    return calls;
}

TEST(Resources, EverySlotOfTheGeneratedData) {
    GameHarness harness;
    ASSERT_TRUE(harness.Started());
    const GameResourse& resources = GameResourse::Instance();
    std::set<int> handles;
    for (int slot = 0; slot < GameResourse::GraphCount; ++slot) {
        if (IsNeverFilledImage(slot)) {
            EXPECT_EQ(resources.graph[slot], 0) << slot;
        } else {
            // Every other slot must hold a positive handle. Collecting them in a set then shows
            // that none is shared between slots.
            EXPECT_GT(resources.graph[slot], 0) << slot;
            handles.insert(resources.graph[slot]);
        }
    }
    EXPECT_EQ(handles.size(), 72u) << "every filled slot holds its own piece";
    for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
        if (IsNeverLoadedSound(slot)) {
            EXPECT_EQ(resources.sound[slot].handle, 0) << slot;
        } else {
            EXPECT_GT(resources.sound[slot].handle, 0) << slot;
        }
    }
    // The loop positions are stored in every build. The matching platform call happens only when
    // kBrisel is set, as the next test checks.
    EXPECT_EQ(resources.sound[1].loopPosition, 4562944);
    EXPECT_EQ(resources.sound[2].loopPosition, 3770550);
    EXPECT_EQ(resources.sound[0].loopPosition, 0);
}

TEST(Resources, LoadsInTableOrderWithTheirSoundKinds) {
    GameHarness harness;
    const std::string calls = Calls(harness);
    // Pieces are cut with the table's geometry.
    EXPECT_NE(calls.find("LoadDivGraph \"graphics/kagu.png\" 15 5 3 64 64 ->"), std::string::npos);
    EXPECT_NE(calls.find("LoadDivGraph \"graphics/Explode/Explosion.png\" 11 10 2 80 80 ->"),
              std::string::npos);
    EXPECT_NE(calls.find("LoadDivGraph \"graphics/Gameover.png\" 8 8 1 64 100 ->"), std::string::npos);
    EXPECT_NE(calls.find("LoadGraph \"graphics/けちゃぷほーo-zi.png\" ->"), std::string::npos);
    EXPECT_LT(calls.find("graphics/1gou.png"), calls.find("graphics/kagu.png"));
    EXPECT_LT(calls.find("graphics/kagu.png"), calls.find("graphics/brisel.png"));
    EXPECT_LT(calls.find("graphics/gameclear_font.png"), calls.find("graphics/Explode/Explosion.png"));

    // Music streamed, effects decoded at load.
    const size_t streamed = calls.find("SetCreateSoundDataType 3");
    const size_t decoded = calls.find("SetCreateSoundDataType 0");
    ASSERT_NE(streamed, std::string::npos);
    ASSERT_NE(decoded, std::string::npos);
    EXPECT_LT(calls.find("graphics/gameover_font.png"), streamed);
    for (const char* music :
         {"music/title.ogg", "music/Advance of Prince-Red=Check.ogg", "music/ending.ogg"}) {
        const size_t at = calls.find(std::string("LoadSoundMem \"") + music + "\" 3 -1");
        EXPECT_GT(at, streamed) << music;
        EXPECT_LT(at, decoded) << music;
    }
    EXPECT_GT(calls.find("LoadSoundMem \"music/SE/damege01.wav\" 3 -1"), decoded);
    EXPECT_LT(calls.find("music/SE/ticktack.ogg"), calls.find("music/SE/notion.ogg"));
}

TEST(Resources, LoopStartsAndPanOnlyInBrisel) {
    GameHarness harness;
    const GameResourse& resources = GameResourse::Instance();
    const std::string calls = Calls(harness);
    const std::string stage = std::to_string(resources.sound[1].handle);
    const std::string ending = std::to_string(resources.sound[2].handle);
    // Each loop start is issued as the position followed by the sound's handle, only on sounds 1
    // and 2, and only in the kBrisel build.
    EXPECT_EQ(calls.find("SetLoopSamplePosSoundMem 4562944 " + stage) != std::string::npos, kBrisel);
    EXPECT_EQ(calls.find("SetLoopSamplePosSoundMem 3770550 " + ending) != std::string::npos, kBrisel);
    EXPECT_EQ(harness.TraceCount("SetLoopSamplePosSoundMem"), kBrisel ? 2 : 0);

    // Clearing the trace leaves the SetPan call as the only one that can produce a pan line.
    harness.ClearTrace();
    GameResourse::Instance().sound[3].SetPan(-120);
    EXPECT_EQ(harness.TraceContains("ChangePanSoundMem -120 " + std::to_string(resources.sound[3].handle)),
              kBrisel);
    EXPECT_EQ(harness.TraceCount("ChangePanSoundMem"), kBrisel ? 1 : 0);
}

// SetVolume runs before the trace is cleared. The exact comparison therefore shows that each Play
// first resets the volume to 255. A looping play traces as " 3 1" and a single play as " 1 1".
TEST(Resources, PlayRestartsAtFullVolume) {
    GameHarness harness;
    Music& music = GameResourse::Instance().sound[1];
    const std::string handle = std::to_string(music.handle);
    music.SetVolume(40);
    harness.ClearTrace();
    music.Play(true);
    music.Play(false);
    music.Stop();
    EXPECT_EQ(Calls(harness), "ChangeVolumeSoundMem 255 " + handle + "\nPlaySoundMem " + handle +
                                  " 3 1\nChangeVolumeSoundMem 255 " + handle + "\nPlaySoundMem " + handle +
                                  " 1 1\nStopSoundMem " + handle + "\n");
}

TEST(Resources, NeverLoadedSlotsPlaySilently) {
    GameHarness harness;
    for (int slot : {8, 9, 20, 22}) {
        Music& music = GameResourse::Instance().sound[slot];
        music.Play(false);
        music.SetVolume(100);
        music.SetPan(50);
        music.Stop();
        // None of the four calls replaces the zero handle, and the platform reports -1 for it.
        EXPECT_EQ(music.handle, 0);
        EXPECT_EQ(CheckSoundMem(music.handle), -1) << slot;
    }
}

// With an empty data directory, every load fails. Attempted images and sounds hold -1, while the
// never-filled and never-loaded slots keep 0. No loop start is issued, even in the kBrisel build.
TEST(Resources, MissingFilesLeaveInvalidSlots) {
    exbtest::TempDir empty;
    exbtest::HarnessOptions options;
    options.dataDir = empty.Path();
    GameHarness harness(options);
    const GameResourse& resources = GameResourse::Instance();
    for (int slot = 0; slot < GameResourse::GraphCount; ++slot) {
        EXPECT_LE(resources.graph[slot], 0) << slot;
    }
    EXPECT_EQ(resources.graph[44], -1);
    for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
        EXPECT_EQ(resources.sound[slot].handle, IsNeverLoadedSound(slot) ? 0 : -1) << slot;
    }
    // No loop start is set on a sound that failed to load.
    EXPECT_EQ(harness.TraceCount("SetLoopSamplePosSoundMem"), 0);
}

TEST(Resources, WindowSwitchReloadsImagesIntoTheSameSlots) {
    GameHarness harness;
    GameResourse& resources = GameResourse::Instance();
    // The sound handles are saved to prove that only the images are reloaded.
    int sounds[GameResourse::SoundCount];
    for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
        sounds[slot] = resources.sound[slot].handle;
    }
    resources.sound[0].Play(true);
    // Images are released before the mode change and loaded again after it. Each reloaded handle
    // must draw without error in the new mode.
    resources.DisposeGraphic();
    ChangeWindowMode(0);
    resources.InitializeGraphic();
    for (int slot = 0; slot < GameResourse::GraphCount; ++slot) {
        if (IsNeverFilledImage(slot)) {
            EXPECT_EQ(resources.graph[slot], 0) << slot;
        } else {
            ASSERT_GT(resources.graph[slot], 0) << slot;
            EXPECT_EQ(DrawGraph(0, 0, resources.graph[slot], 1), 0) << slot;
        }
    }
    for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
        EXPECT_EQ(resources.sound[slot].handle, sounds[slot]) << slot;
    }
    // Slot 0 was started looping before the switch and must still be playing afterwards.
    EXPECT_EQ(CheckSoundMem(resources.sound[0].handle), 1) << "the music plays on";
}

} // namespace
