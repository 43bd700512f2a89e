// Shared by the tutorial and demonstration tests: entering a scene through the scene manager
// and a data directory with the real stage but fixture texts and recordings.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "GameHarness.h"
#include "GameResourse.h"
#include "SceneManager.h"

namespace attract {

constexpr int kConfirmHandle = 913;

// Asks the manager for a scene and runs frames until it is current and its opening is over, so
// that the next frame is the scene's first update; null when that never happens.
template <class T> T* EnterScene(exbtest::GameHarness& harness, SceneManager& manager, SceneType type) {
    manager.OnSceneChange(type);
    for (int frame = 0; frame < 200; ++frame) {
        harness.RunFrame(manager);
        if (manager.GetTransitionState() != 0) continue;
        if (auto* scene = dynamic_cast<T*>(manager.GetCurrentScene())) return scene;
    }
    return nullptr;
}

inline std::string ReadGameFile(const std::string& relativePath) {
    std::string path = EXB_TEST_DATA_DIR;
    path.append("/").append(relativePath);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data directory holding the generated stage files only.
inline void WriteStage(const exbtest::TempDir& dir) {
    for (const char* file : {"map/map1.csv", "map/map2.csv"})
        dir.Write(file, ReadGameFile(file));
}

inline exbtest::HarnessOptions FixtureOptions(const exbtest::TempDir& dir) {
    exbtest::HarnessOptions options;
    options.dataDir = dir.Path();
    options.loadResources = false;
    return options;
}

// Without loaded resources the confirm sound gets a handle the trace shows recognisably.
inline void MarkConfirmSound() {
    GameResourse::Instance().sound[13].handle = kConfirmHandle;
}

inline std::string ConfirmPlay() {
    return "PlaySoundMem " + std::to_string(kConfirmHandle) + " 1 1";
}

} // namespace attract
