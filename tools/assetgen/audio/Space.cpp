/*
 * Implements the two room effects that the song renderer feeds from its mono send lines. The echo
 * is two equal delay lines that cross-feed, so repeats alternate sides. The reverb is four damped
 * combs in parallel followed by two allpasses in series, per channel. Each object keeps its
 * buffers and positions between calls, so Process must be called once per sample, in order.
 */
#include "Space.h"

PingPongEcho::PingPongEcho(int64_t delaySamples, float feedback, double toneHz)
    : left_(static_cast<size_t>(std::max<int64_t>(1, delaySamples)), 0.0f), right_(left_.size(), 0.0f),
      feedback_(feedback) {
    toneL_.Set(toneHz);
    toneR_.Set(toneHz);
}

void PingPongEcho::Process(float in, float& outL, float& outR) {
    const float l = left_[pos_];
    const float r = right_[pos_];
    // the left tap feeds the right line and back, so repeats bounce from side to side
    left_[pos_] = toneL_.Low(in + r * feedback_);
    // The right line gets only the left tap times feedback, never fresh input. So an input comes
    // out left after one delay, then right after two at feedback strength, then left again at
    // feedback squared.
    right_[pos_] = toneR_.Low(l * feedback_);
    outL += l;
    outR += r;
    if (++pos_ == left_.size()) pos_ = 0;
}

namespace {
constexpr size_t kCombLengths[4] = {1193, 1291, 1399, 1493};
constexpr size_t kAllpassLengths[2] = {557, 347};
constexpr size_t kStereoSpread = 29;
} // namespace

// Room 0 gives comb feedback 0.7 and room 1 gives 0.98. The stage song's 0.5 gives 0.84.
Reverb::Reverb(float roomSize, float damping) : feedback_(0.7f + 0.28f * roomSize), damp_(damping) {
    for (int i = 0; i < 4; ++i) {
        combL_[i].buffer.assign(kCombLengths[i], 0.0f);
        // The right channel's lines are 29 samples longer, so the two sides decorrelate.
        combR_[i].buffer.assign(kCombLengths[i] + kStereoSpread, 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        allL_[i].buffer.assign(kAllpassLengths[i], 0.0f);
        allR_[i].buffer.assign(kAllpassLengths[i] + kStereoSpread, 0.0f);
    }
}

float Reverb::Comb::Process(float in, float feedback, float damp) {
    const float out = buffer[pos];
    // A one-pole lowpass in the feedback path. Higher damp keeps more of the previous store, so
    // the tail dulls faster.
    store = out * (1.0f - damp) + store * damp;
    buffer[pos] = in + store * feedback;
    if (++pos == buffer.size()) pos = 0;
    return out;
}

float Reverb::Allpass::Process(float in) {
    const float delayed = buffer[pos];
    buffer[pos] = in + delayed * 0.5f;
    if (++pos == buffer.size()) pos = 0;
    return delayed - in;
}

void Reverb::Process(float in, float& outL, float& outR) {
    // Scales the input down because four comb outputs are summed.
    const float x = in * 0.25f;
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 4; ++i) {
        l += combL_[i].Process(x, feedback_, damp_);
        r += combR_[i].Process(x, feedback_, damp_);
    }
    for (int i = 0; i < 2; ++i) {
        l = allL_[i].Process(l);
        r = allR_[i].Process(r);
    }
    outL += l;
    outR += r;
}
