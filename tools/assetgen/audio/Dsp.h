// Building blocks of the synthesiser: oscillators, filters, envelopes and a seeded noise source.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Dsp {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double MidiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}
inline int64_t Seconds(double s) {
    return static_cast<int64_t>(std::llround(s * kSampleRate));
}

// xorshift32 behind a seed scrambler: the same seed gives the same noise on every run and machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x6D2B79F5u) {
        if (state_ == 0) state_ = 0x9E3779B9u;
    }
    uint32_t NextU32() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }

private:
    uint32_t state_;
};

// Mixes two integers into a well-spread seed, so each note or hit gets its own noise.
inline uint32_t HashSeed(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x85EBCA6Bu ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

enum class Wave { Sine, Triangle, Saw, Square };

// Phase-accumulating oscillator; saw and square use polyBLEP so high notes do not alias harshly.
class Oscillator {
public:
    void SetFrequency(double hz) { increment_ = hz / kSampleRate; }
    void SetPhase(double phase) { phase_ = phase - std::floor(phase); }

    float Next(Wave wave, double pulseWidth = 0.5) {
        const double t = phase_;
        const double dt = increment_;
        double v = 0.0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(kTwoPi * t);
            break;
        case Wave::Triangle:
            v = 4.0 * std::fabs(t - 0.5) - 1.0;
            break;
        case Wave::Saw:
            v = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Square: {
            v = t < pulseWidth ? 1.0 : -1.0;
            v += PolyBlep(t, dt);
            double t2 = t + 1.0 - pulseWidth;
            t2 -= std::floor(t2);
            v -= PolyBlep(t2, dt);
            break;
        }
        }
        phase_ += dt;
        phase_ -= std::floor(phase_);
        return static_cast<float>(v);
    }

private:
    static double PolyBlep(double t, double dt) {
        if (dt <= 0.0) return 0.0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase_ = 0.0;
    double increment_ = 0.0;
};

// Zero-delay-feedback state-variable filter: stays stable while its cutoff sweeps every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };

    void Set(double cutoffHz, double q) {
        cutoffHz = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
        const double g = std::tan(std::numbers::pi * cutoffHz / kSampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Out Process(float x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass that darkens the echo's repeats.
class OnePole {
public:
    void Set(double cutoffHz) {
        coef_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate));
    }
    float Low(float x) { return state_ += coef_ * (x - state_); }

private:
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

// Attack is linear; decay and release fall exponentially (their times reach about -60 dB).
class Adsr {
public:
    struct Params {
        double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;
    };

    explicit Adsr(const Params& p) : p_(p) {
        attackStep_ = p.attack > 0.0 ? 1.0 / (p.attack * kSampleRate) : 1.0;
        decayCoef_ = Coef(p.decay);
        releaseCoef_ = Coef(p.release);
    }

    void Release() { released_ = true; }
    bool Finished() const { return released_ && level_ < 1e-4; }

    float Next() {
        if (released_) {
            level_ *= releaseCoef_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0) {
                level_ = 1.0;
                attacking_ = false;
            }
        } else {
            level_ = p_.sustain + (level_ - p_.sustain) * decayCoef_;
        }
        return static_cast<float>(level_);
    }

private:
    static double Coef(double seconds) {
        return seconds > 0.0 ? std::exp(-6.9 / (seconds * kSampleRate)) : 0.0;
    }

    Params p_;
    double attackStep_, decayCoef_, releaseCoef_;
    double level_ = 0.0;
    bool attacking_ = true;
    bool released_ = false;
};

} // namespace Dsp
