/*
 * Drives the game's platform layer and singletons for one test: the constructor switches to the
 * data directory, sets the automation controls, resets the resource tables and input, then starts
 * DxLib; the destructor undoes these steps in reverse order. Frames run through SceneManager with
 * injected keys and pad bits. The platform's captured trace is drained into the member vector, and
 * every search method reads it through Trace().
 */
#include "GameHarness.h"

#include <filesystem>
#include <unistd.h>

#include "DxLib.h"
#include "GameMain.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "PlatformAutomation.h"
#include "SceneManager.h"

namespace exbtest {

namespace {

// Zeroes every image handle and every sound's handle and loop position, so no handle or loop point
// left by an earlier test carries over.
void ClearResourceTables() {
    GameResourse& resources = GameResourse::Instance();
    for (int& handle : resources.graph) {
        handle = 0;
    }
    for (Music& music : resources.sound) {
        music.handle = 0;
        music.loopPosition = 0;
    }
}

} // namespace

GameHarness::GameHarness() : GameHarness(HarnessOptions{}) {}

GameHarness::GameHarness(const HarnessOptions& options) {
    // Saved before the change so the destructor can return to it.
    previousDir = std::filesystem::current_path().string();
    std::filesystem::current_path(options.dataDir);

    // The automation controls are set before DxLib_Init so they are already in force when it runs.
    PlatformAutomation::Reset();
    PlatformAutomation::SetHeadless(true);
    PlatformAutomation::SetUnpaced(true);
    PlatformAutomation::SetTraceCapture(true);
    if (options.seed) {
        PlatformAutomation::SetSeedOverride(true, *options.seed);
    }

    // The singletons outlive a test: bring them back to their start-up state.
    ClearResourceTables();
    InputManager& input = InputManager::Instance();
    input.EndEmulate();

    // On failure the constructor stops here: no draw screen, font, input data or resources are set
    // up, and the destructor then skips DisposeResourses and DxLib_End.
    started = DxLib_Init() == 0;
    if (!started) {
        return;
    }
    SetDrawScreen(DX_SCREEN_BACK);
    SetBackgroundColor(0, 0, 0);
    SetUpDefaultFont();
    input.InitializeData();
    if (options.loadResources) {
        GameResourse::Instance().InitializeResourses();
    }
}

// Disposes resources while the platform is still up, before DxLib_End, then resets the tables,
// input and automation even when start-up failed, and restores the working directory last.
GameHarness::~GameHarness() {
    PlatformAutomation::ClearInjectedInput();
    if (started) {
        GameResourse::Instance().DisposeResourses();
        DxLib_End();
    }
    ClearResourceTables();
    InputManager::Instance().EndEmulate();
    PlatformAutomation::Reset();
    std::filesystem::current_path(previousDir);
}

bool GameHarness::RunFrame(SceneManager& manager) {
    if (ProcessLoop() != 0) {
        return false;
    }
    manager.Update();
    manager.Draw();
    ScreenFlip();
    return true;
}

int GameHarness::RunFrames(SceneManager& manager, int n) {
    int run = 0;
    // Stops at the first frame that fails: with n = 5 and ProcessLoop ending the loop on the third
    // call, 2 is returned.
    while (run < n && RunFrame(manager)) {
        ++run;
    }
    return run;
}

void GameHarness::Press(int key) {
    PlatformAutomation::SetInjectedKey(key, true);
}

void GameHarness::Release(int key) {
    PlatformAutomation::SetInjectedKey(key, false);
}

void GameHarness::SetPad(int bits) {
    PlatformAutomation::SetInjectedPad(bits);
}

void GameHarness::ReleaseAll() {
    for (int key = 0; key < InputManager::KeyCount; ++key) {
        PlatformAutomation::SetInjectedKey(key, false);
    }
    PlatformAutomation::SetInjectedPad(0);
}

void GameHarness::Tap(SceneManager& manager, int key) {
    Press(key);
    // The key is released only after the frame, so this frame polls it down and the next one polls
    // it up; the result of RunFrame is not checked.
    RunFrame(manager);
    Release(key);
}

const std::vector<std::string>& GameHarness::Trace() {
    // Appends what the platform captured since the last call, so lines build up across calls until
    // ClearTrace.
    for (std::string& line : PlatformAutomation::TakeTrace()) {
        trace.push_back(std::move(line));
    }
    return trace;
}

void GameHarness::ClearTrace() {
    // Drains the platform's pending lines as well, or the next Trace() would bring them back.
    PlatformAutomation::TakeTrace();
    trace.clear();
}

bool GameHarness::TraceContains(const std::string& text) {
    return TraceCount(text) > 0;
}

int GameHarness::TraceCount(const std::string& text) {
    return static_cast<int>(TraceLines(text).size());
}

std::vector<std::string> GameHarness::TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : Trace()) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> GameHarness::TraceOfFrame(long frame) {
    // The trailing space keeps frame 3 from matching the lines of frame 31.
    const std::string prefix = std::to_string(frame) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : Trace()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> GameHarness::TraceOfLastFrame() {
    // Frame k is followed by a flip count of k + 1, so the frame just run is the count minus one;
    // before any flip this asks for frame -1.
    return TraceOfFrame(PlatformAutomation::GetFlipCount() - 1);
}

bool GameHarness::Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

unsigned int GameHarness::ReadPixel(int x, int y) const {
    return PlatformAutomation::ReadPixel(x, y);
}

} // namespace exbtest
