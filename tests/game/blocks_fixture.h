// Small stages for the unit, tile-map and projectile tests: a map drawn as text rows and a
// probe that takes the effects and sound requests a stage would take.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EffectBase.h"
#include "Map.h"
#include "UnitBase.h"

class Music;

namespace blocks {

// One character per cell, rows top to bottom: '.' is code 0, '1'..'9' codes 1 to 9,
// 'a'..'e' codes 10 to 14.
inline void BuildMap(Map& map, const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    map.CreateMap(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const char c = rows[row][column];
            const int code = c == '.' ? 0 : (c >= 'a' ? 10 + (c - 'a') : c - '0');
            map.SetMapChip(Furniture{column * 64, row * 64, code}, column, row);
        }
    }
}

struct ProbeStage {
    Map map;
    std::vector<std::unique_ptr<EffectBase>> effects;
    std::vector<std::pair<UnitBase*, Music*>> sounds;

    explicit ProbeStage(const std::vector<std::string>& rows) { BuildMap(map, rows); }

    void AddExplosionEffect(EffectBase* effect) { effects.emplace_back(effect); }
    void AddSound(UnitBase& unit, Music& sound) { sounds.emplace_back(&unit, &sound); }

    // The tile and sound pairs every pooled unit gets.
    void Bind(UnitBase& unit) {
        unit.AddHandlerOnTileGet(&map, &Map::GetMapChip);
        unit.AddHandlerOnSoundAdd(this, &ProbeStage::AddSound);
    }
};

} // namespace blocks
