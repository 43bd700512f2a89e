// Small stages for the enemy and boss tests: a probe that takes the items, effects, bombs and
// sound requests a stage would take, and a trace recorder with known image handles.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bomb.h"
#include "EffectBase.h"
#include "EnemyBase.h"
#include "GameResourse.h"
#include "ItemBase.h"
#include "KnownHandles.h"
#include "PlatformAutomation.h"
#include "blocks_fixture.h"

namespace enemies {

struct EnemyStage {
    Map map;
    std::vector<std::unique_ptr<ItemBase>> items;
    std::vector<std::unique_ptr<EffectBase>> effects;
    std::vector<Bomb> bombs;
    std::vector<int> sounds;      // sound slots, in the order they were requested
    std::vector<std::string> log; // "item", "effect", "bomb" and "sound <slot>", in order

    explicit EnemyStage(const std::vector<std::string>& rows) { blocks::BuildMap(map, rows); }

    void AddItem(ItemBase* item) {
        items.emplace_back(item);
        log.emplace_back("item");
    }
    void AddExplosionEffect(EffectBase* effect) {
        effects.emplace_back(effect);
        log.emplace_back("effect");
    }
    void AddBomb(Bomb const& bomb) {
        bombs.push_back(bomb);
        log.emplace_back("bomb");
    }
    void AddSound(UnitBase&, Music& sound) {
        const Music* first = GameResourse::Instance().sound;
        sounds.push_back(static_cast<int>(&sound - first));
        log.push_back("sound " + std::to_string(sounds.back()));
    }

    // Every handler the spawner registers on an enemy.
    void Bind(EnemyBase& enemy) {
        enemy.AddHandler(this, &EnemyStage::AddItem);
        enemy.AddHandler(this, &EnemyStage::AddExplosionEffect);
        enemy.AddHandlerOnTileGet(&map, &Map::GetMapChip);
        enemy.AddHandlerOnSoundAdd(this, &EnemyStage::AddSound);
    }

    const ExplosionEffect* Explosion(std::size_t index) const {
        return index < effects.size() ? dynamic_cast<const ExplosionEffect*>(effects[index].get()) : nullptr;
    }
};

constexpr int kHandleBase = exbtest::kGraphBase; // image slot s holds 1000 + s while a Recorder lives

// Captures the traced platform calls with known image handles in the resource table.
class Recorder {
public:
    Recorder() {
        PlatformAutomation::SetTraceCapture(true);
        PlatformAutomation::TakeTrace();
    }
    ~Recorder() {
        PlatformAutomation::TakeTrace();
        PlatformAutomation::SetTraceCapture(false);
    }
    Recorder(Recorder const&) = delete;
    Recorder& operator=(Recorder const&) = delete;

    // The calls traced since the last look, without their frame numbers.
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const std::string& line : PlatformAutomation::TakeTrace())
            calls.push_back(line.substr(line.find(' ') + 1));
        return calls;
    }

    static std::string Graph(int x, int y, int slot) {
        return "DrawGraph " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(kHandleBase + slot) + " 1";
    }
    static std::string Bright(int r, int g, int b) {
        return "SetDrawBright " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
    }

private:
    exbtest::KnownHandles handles;
};

} // namespace enemies
