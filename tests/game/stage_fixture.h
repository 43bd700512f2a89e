// Small stages for the stage-scene tests: the two stage files written from a picture of the
// stage, a scene manager that takes the stage's requests, and frames driven through the input
// manager with known image and sound handles in the resource tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "DxLib.h"
#include "GameHarness.h"
#include "KnownHandles.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "LevelScene.h"
#include "SceneManager.h"

namespace stage {

using exbtest::kGraphBase;
using exbtest::kSoundBase;

// One character per cell, rows top to bottom. Tiles: '.' 0, '1'..'9' codes 1 to 9, 'a'..'e'
// codes 10 to 14. Placements (on an empty tile): 'Z' 1, 'M' 2, 'G' 3, '@' 5, 'R' 6.
inline int TileCode(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'e') return 10 + (c - 'a');
    return 0;
}
inline int PlacementCode(char c) {
    switch (c) {
    case 'Z':
        return 1;
    case 'M':
        return 2;
    case 'G':
        return 3;
    case '@':
        return 5;
    case 'R':
        return 6;
    default:
        return 0;
    }
}

// The two files in the game's format: CR LF, a trailing comma after each row's last value.
inline std::string Grid(const std::vector<std::string>& rows, int (*code)(char), const std::string& first) {
    std::string text = first + "\r\n";
    for (const std::string& row : rows) {
        for (const char c : row)
            text += std::to_string(code(c)) + ",";
        text += "\r\n";
    }
    return text;
}

inline void WriteStage(const exbtest::TempDir& dir, const std::vector<std::string>& rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    dir.Write("map/map1.csv",
              Grid(rows, TileCode, std::to_string(width) + "," + std::to_string(rows.size())));
    dir.Write("map/map2.csv", Grid(rows, PlacementCode, "placements"));
}

class StageTest : public testing::Test {
protected:
    StageTest() : harness(Options(dir)) {}

    static exbtest::HarnessOptions Options(const exbtest::TempDir& dir) {
        exbtest::HarnessOptions options;
        options.dataDir = dir.Path();
        options.loadResources = false;
        options.seed = 1;
        return options;
    }

    void SetUp() override {
        ASSERT_TRUE(harness.Started());
        handles.emplace();
        manager = std::make_unique<SceneManager>();
        harness.ClearTrace();
    }
    void TearDown() override {
        manager.reset();
        handles.reset();
    }

    // A stage of this picture, initialised and answering to the test's scene manager.
    std::unique_ptr<LevelScene> MakeStage(const std::vector<std::string>& rows,
                                          LevelScene::Option option = LevelScene::Normal) {
        WriteStage(dir, rows);
        auto scene = std::make_unique<LevelScene>(manager.get(), option);
        scene->AddHandler(&SceneManager::OnSceneChange);
        scene->Initialize();
        return scene;
    }

    // One frame: exactly these keys held, an input poll, the stage's update and drawing.
    void Frame(LevelScene& scene, const std::vector<int>& held = {}) {
        harness.ReleaseAll();
        for (const int key : held)
            harness.Press(key);
        InputManager::Instance().Update();
        scene.Update();
        scene.Draw();
    }
    void Frames(LevelScene& scene, int count, const std::vector<int>& held = {}) {
        for (int i = 0; i < count; ++i)
            Frame(scene, held);
    }

    SceneType Requested() const { return manager->GetRequestedScene(); }
    static std::string Sound(int slot) { return std::to_string(kSoundBase + slot); }
    int Plays(int slot) { return harness.TraceCount("PlaySoundMem " + Sound(slot) + " 1 1"); }

    exbtest::TempDir dir;
    exbtest::GameHarness harness;
    std::unique_ptr<SceneManager> manager;

private:
    std::optional<exbtest::KnownHandles> handles;
};

// A floor of bricks under open ground, the hero standing at its left end.
inline std::vector<std::string> OpenField(int width = 30) {
    std::vector<std::string> rows(12, std::string(width, '.'));
    rows[10][2] = '@';
    rows[11] = std::string(width, '3');
    return rows;
}

} // namespace stage
