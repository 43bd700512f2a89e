// The shared room of a piece: a ping-pong echo and a small plate-like reverb.
#pragma once

#include "Dsp.h"

#include <cstdint>
#include <vector>

class PingPongEcho {
public:
    PingPongEcho(int64_t delaySamples, float feedback, double toneHz);
    // Mono in, stereo out (added to outL/outR).
    void Process(float in, float& outL, float& outR);

private:
    std::vector<float> left_, right_;
    size_t pos_ = 0;
    float feedback_;
    Dsp::OnePole toneL_, toneR_;
};

class Reverb {
public:
    Reverb(float roomSize, float damping);
    void Process(float in, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t pos = 0;
        float store = 0.0f;
        float Process(float in, float feedback, float damp);
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t pos = 0;
        float Process(float in);
    };
    Comb combL_[4], combR_[4];
    Allpass allL_[2], allR_[2];
    float feedback_, damp_;
};
