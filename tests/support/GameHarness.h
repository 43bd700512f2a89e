// Headless test harness for whole-game and whole-scene tests.
//
// One GameHarness per test, created before anything touches the platform and destroyed at the
// end of the test. Construction:
//   - sets the platform headless and unpaced, captures the call trace in memory, fixes the
//     random seed when asked;
//   - changes the working directory to the data directory (the generated game data by default,
//     or a TempDir of small fixture files that the test writes) and restores it at the end;
//   - runs DxLib_Init and the font set-up of start-up (default font, edge type, size 18,
//     thickness 4), resets the input manager (pad bits, counters, no playback) and, unless
//     told not to, loads every image and sound through GameResourse.
// Destruction ends the platform (DxLib_End) and brings every automation control back to its
// default, so that the next test starts clean.
//
// Frames run exactly as the game's frame loop runs them: ProcessLoop, SceneManager::Update,
// SceneManager::Draw, ScreenFlip. Real input is injected per frame: a key set with Press stays
// held for every following frame until Release; the poll of the next frame sees it.
//
// The trace: every traced platform call, "frame Operation args" with texts as quoted UTF-8
// (see platform/src/support/Trace.cpp). Trace() gathers what the platform captured so far;
// ClearTrace() forgets it. Find/Count search for a substring of whole lines.
//
//   exbtest::GameHarness harness;
//   SceneManager manager;
//   harness.Press(KEY_INPUT_Z);
//   harness.RunFrames(manager, 2);
//   EXPECT_TRUE(harness.TraceContains("PlaySoundMem"));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

class SceneManager;

namespace exbtest {

struct HarnessOptions {
    std::string dataDir = EXB_TEST_DATA_DIR; // working directory of the game during the test
    bool loadResources = true;               // GameResourse::InitializeResourses at start
    std::optional<int> seed;                 // fixed SRand seed
};

class GameHarness {
public:
    GameHarness();
    explicit GameHarness(const HarnessOptions& options);
    ~GameHarness();

    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // DxLib_Init succeeded.
    bool Started() const { return started; }

    // One pass of the frame loop; false when ProcessLoop ended the loop (nothing else ran).
    bool RunFrame(SceneManager& manager);
    // Up to n passes; the number run before the loop ended.
    int RunFrames(SceneManager& manager, int n);

    // Real input for the following frames.
    void Press(int key);
    void Release(int key);
    void SetPad(int bits);
    void ReleaseAll();
    // Holds the key for one frame and releases it for the next: a fresh press in frame 1.
    void Tap(SceneManager& manager, int key);

    // Every trace line captured since the start or the last ClearTrace.
    const std::vector<std::string>& Trace();
    void ClearTrace();
    bool TraceContains(const std::string& text);
    int TraceCount(const std::string& text);
    // The lines that contain text, in order.
    std::vector<std::string> TraceLines(const std::string& text);
    // The lines traced while the flip count was frame (frame k ends with the k-th flip, from 0).
    std::vector<std::string> TraceOfFrame(long frame);
    // The lines of the frame run last by RunFrame.
    std::vector<std::string> TraceOfLastFrame();
    static bool Contains(const std::vector<std::string>& lines, const std::string& text);

    // 0xRRGGBB of the back buffer as drawn so far.
    unsigned int ReadPixel(int x, int y) const;

private:
    std::string previousDir;
    std::vector<std::string> trace;
    bool started = false;
};

} // namespace exbtest
