// A stereo sound in memory: two float channels at 44100 Hz, nominal range [-1, 1].
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}

    size_t Frames() const { return left.size(); }

    static StereoBuffer FromMono(const std::vector<float>& mono) {
        StereoBuffer b;
        b.left = mono;
        b.right = mono;
        return b;
    }

    float Peak() const {
        float peak = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak;
    }

    // Scales so the loudest sample sits at `target`; leaves silence alone.
    void Normalize(float target) {
        const float peak = Peak();
        if (peak <= 0.0f) return;
        const float g = target / peak;
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] *= g;
            right[i] *= g;
        }
    }
};
