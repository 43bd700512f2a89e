// A hero on a small hand-made stage, driven frame by frame through the input manager, with a
// probe stage that records the bombs, balls, boss triggers and sound requests he raises.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Bomb.h"
#include "GameHarness.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "Map.h"
#include "Player.h"
#include "blocks_fixture.h"

namespace hero {

constexpr int kGraphBase = 1000; // image slot s holds handle 1000 + s during these tests
constexpr int kSoundBase = 3000; // sound slot s holds handle 3000 + s

struct HeroProbe {
    Map map;
    std::vector<Bomb> bombs;
    std::vector<KetchapBall> balls;
    int bossCalls = 0;
    std::vector<int> soundSlots; // sounds asked of the stage (panned), by slot
    int labelCalls = 0;

    explicit HeroProbe(const std::vector<std::string>& rows) { blocks::BuildMap(map, rows); }

    void AddBomb(Bomb const& bomb) { bombs.push_back(bomb); }
    void AddKetchap(KetchapBall const& ball) { balls.push_back(ball); }
    void BossActivate() { ++bossCalls; }
    void AddLabel(GameLabel*) { ++labelCalls; }
    void AddSound(UnitBase&, Music& sound) {
        soundSlots.push_back(static_cast<int>(&sound - GameResourse::Instance().sound));
    }

    // Every pair the stage registers on its hero.
    void Wire(Player& hero) {
        hero.AddHandlerOnTileGet(&map, &Map::GetMapChip);
        hero.AddHandlerOnSoundAdd(this, &HeroProbe::AddSound);
        hero.AddHandler(this, &HeroProbe::AddBomb);
        hero.AddHandler(this, &HeroProbe::AddKetchap);
        hero.AddHandler(this, &HeroProbe::BossActivate);
        hero.AddHandler(this, &HeroProbe::AddLabel);
    }
};

class HeroTest : public testing::Test {
protected:
    HeroTest() : harness(Options(dir)) {}

    static exbtest::HarnessOptions Options(const exbtest::TempDir& dir) {
        exbtest::HarnessOptions options;
        options.dataDir = dir.Path();
        options.loadResources = false;
        return options;
    }

    void SetUp() override {
        ASSERT_TRUE(harness.Started());
        auto& resources = GameResourse::Instance();
        std::copy(std::begin(resources.graph), std::end(resources.graph), savedGraph.begin());
        for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
            savedSound[slot] = resources.sound[slot].handle;
            resources.sound[slot].handle = kSoundBase + slot;
        }
        for (int slot = 0; slot < GameResourse::GraphCount; ++slot)
            resources.graph[slot] = kGraphBase + slot;
        harness.ClearTrace();
    }
    void TearDown() override {
        auto& resources = GameResourse::Instance();
        std::copy(savedGraph.begin(), savedGraph.end(), std::begin(resources.graph));
        for (int slot = 0; slot < GameResourse::SoundCount; ++slot)
            resources.sound[slot].handle = savedSound[slot];
    }

    // One play frame: exactly these keys held, an input poll, one hero update.
    void Frame(Player& hero, const std::vector<int>& held = {}) {
        harness.ReleaseAll();
        for (const int key : held)
            harness.Press(key);
        InputManager::Instance().Update();
        hero.UpDate();
    }
    void Frames(Player& hero, int count, const std::vector<int>& held = {}) {
        for (int i = 0; i < count; ++i)
            Frame(hero, held);
    }

    // Plays of a sound slot straight on the platform (not through the stage).
    int DirectPlays(int slot, bool loop) {
        return harness.TraceCount("PlaySoundMem " + std::to_string(kSoundBase + slot) +
                                  (loop ? " 3 1" : " 1 1"));
    }
    int Stops(int slot) { return harness.TraceCount("StopSoundMem " + std::to_string(kSoundBase + slot)); }

    exbtest::TempDir dir;
    exbtest::GameHarness harness;

private:
    std::array<int, GameResourse::GraphCount> savedGraph{};
    std::array<int, GameResourse::SoundCount> savedSound{};
};

} // namespace hero
