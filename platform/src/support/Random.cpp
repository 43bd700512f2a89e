/*
 * Keeps one process-wide Pcg32 behind SRand and GetRand; ResetRandom restores its unseeded state.
 */
#include "support/Random.h"
#include "DxLib.h"
#include "support/Automation.h"

namespace Platform {
namespace {

Pcg32& Generator() {
    static Pcg32 generator;
    return generator;
}

} // namespace

void ResetRandom() {
    Generator() = Pcg32{};
}

} // namespace Platform

int SRand(int seed) {
    const Platform::AutomationSettings& settings = Platform::Automation();
    // A seed from automation replaces the game's, so scripted runs repeat.
    int used = settings.seedOverride ? settings.seed : seed;
    Platform::Generator().Seed(static_cast<std::uint32_t>(used));
    return 0;
}

int GetRand(int max) {
    if (max <= 0) return 0;
    // The bound max + 1 is computed in 64 bits, so INT_MAX works; zero or negative max gives 0.
    return static_cast<int>(Platform::Generator().Below(static_cast<std::uint64_t>(max) + 1));
}
