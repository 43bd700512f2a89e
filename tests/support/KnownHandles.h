// Known handles in the resource table while one of these lives: image slot s holds 1000 + s and
// sound slot s holds 3000 + s, so a traced call names the slot it used. The table comes back after.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>

#include "GameResourse.h"

namespace exbtest {

constexpr int kGraphBase = 1000;
constexpr int kSoundBase = 3000;

class KnownHandles {
public:
    KnownHandles() {
        auto& resources = GameResourse::Instance();
        std::copy(std::begin(resources.graph), std::end(resources.graph), savedGraph.begin());
        for (int slot = 0; slot < GameResourse::GraphCount; ++slot)
            resources.graph[slot] = kGraphBase + slot;
        for (int slot = 0; slot < GameResourse::SoundCount; ++slot) {
            savedSound[slot] = resources.sound[slot].handle;
            resources.sound[slot].handle = kSoundBase + slot;
        }
    }
    ~KnownHandles() {
        auto& resources = GameResourse::Instance();
        std::copy(savedGraph.begin(), savedGraph.end(), std::begin(resources.graph));
        for (int slot = 0; slot < GameResourse::SoundCount; ++slot)
            resources.sound[slot].handle = savedSound[slot];
    }
    KnownHandles(const KnownHandles&) = delete;
    KnownHandles& operator=(const KnownHandles&) = delete;

private:
    std::array<int, GameResourse::GraphCount> savedGraph{};
    std::array<int, GameResourse::SoundCount> savedSound{};
};

} // namespace exbtest
