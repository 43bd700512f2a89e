// A hero on a small hand-made stage, driven frame by frame through the input manager, with a
// probe stage that records the bombs, balls, boss triggers and sound requests he raises.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Bomb.h"
#include "GameHarness.h"
#include "KnownHandles.h"
#include "GameResourse.h"
#include "InputManager.h"
#include "Map.h"
#include "Player.h"
#include "blocks_fixture.h"

namespace hero {

using exbtest::kGraphBase;
using exbtest::kSoundBase;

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
        handles.emplace();
        harness.ClearTrace();
    }
    void TearDown() override { handles.reset(); }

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
    std::optional<exbtest::KnownHandles> handles;
};

} // namespace hero
