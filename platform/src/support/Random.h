// The random generator behind SRand and GetRand: PCG32 (O'Neill's permuted congruential generator,
// XSH RR output, 64-bit state, increment 1442695040888963407). SRand(seed) sets the state to
// (seed as an unsigned 32-bit value) and steps it once, so a seed gives the same numbers on any
// machine. GetRand(max) draws uniformly from 0..max with rejection instead of a biased modulo.
#pragma once

#include <cstdint>

namespace Platform {

class Pcg32 {
public:
    void Seed(std::uint32_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    std::uint32_t Next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
    }

    // Uniform in 0..bound-1 for bound >= 1 (Lemire's multiply with rejection of the short range).
    std::uint32_t Below(std::uint64_t bound) {
        if (bound > 0xFFFFFFFFULL) return Next();
        auto range = static_cast<std::uint32_t>(bound);
        std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        for (;;) {
            std::uint64_t product = static_cast<std::uint64_t>(Next()) * range;
            if (static_cast<std::uint32_t>(product) >= threshold)
                return static_cast<std::uint32_t>(product >> 32);
        }
    }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

// Back to the unseeded generator (PlatformAutomation::Reset).
void ResetRandom();

} // namespace Platform
