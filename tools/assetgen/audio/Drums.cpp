/*
 * Renders single drum hits as mono sample buffers by summing three building blocks into a zeroed
 * buffer whose length each drum sets: a sine gliding down in pitch, band-limited noise, and a
 * cluster of detuned squares. RenderDrum picks the blocks and their settings for each drum, then
 * scales by velocity and fades the tail. The seed feeds only the noise, so the same drum, velocity
 * and seed give the same samples.
 */
#include "Drums.h"

#include "Dsp.h"

namespace {

using namespace Dsp;

// A sine whose pitch falls from startHz to endHz, the body of kicks and toms.
void AddSweptSine(std::vector<float>& out, double startHz, double endHz, double sweepTime, double decay,
                  double level) {
    Oscillator osc;
    // Per-sample factors of an exponential fall: after decay seconds the amplitude is level/e, and
    // after sweepTime seconds the pitch offset is 1/e of its start.
    const double ampCoef = std::exp(-1.0 / (decay * kSampleRate));
    const double sweepCoef = std::exp(-1.0 / (sweepTime * kSampleRate));
    // Pitch is endHz plus a shrinking offset: a kick (160 to 48 Hz, sweep 0.035 s) starts with
    // offset 112 and is near 48 + 41 ≈ 89 Hz after 0.035 s, approaching but never reaching endHz.
    double amp = level, offset = startHz - endHz;
    for (float& s : out) {
        osc.SetFrequency(endHz + offset);
        s += static_cast<float>(amp * osc.Next(Wave::Sine));
        amp *= ampCoef;
        offset *= sweepCoef;
    }
}

// Filtered noise with an instant attack and an exponential decay.
void AddNoise(std::vector<float>& out, Rng& rng, double lowCut, double highCut, double decay, double level,
              double attack = 0.0) {
    // A high-pass feeding a low-pass keeps the band between lowCut and highCut.
    Svf hp, lp;
    hp.Set(lowCut, 0.7);
    lp.Set(highCut, 0.7);
    const double ampCoef = std::exp(-1.0 / (decay * kSampleRate));
    const int64_t attackSamples = Seconds(attack);
    double amp = level;
    for (size_t i = 0; i < out.size(); ++i) {
        // With an attack the gain rises linearly from 0 over attackSamples; with attack 0 the rise
        // is 1 from the first sample.
        const double rise = attackSamples > 0 && static_cast<int64_t>(i) < attackSamples
                                ? static_cast<double>(i) / static_cast<double>(attackSamples)
                                : 1.0;
        const float n = lp.Process(hp.Process(rng.Bipolar()).high).low;
        out[i] += static_cast<float>(n * amp * rise);
        // The decay begins only once the attack is over, so the hit peaks at the full level.
        if (static_cast<int64_t>(i) >= attackSamples) amp *= ampCoef;
    }
}

// Six detuned squares through a high band: the metallic shimmer of hats and cymbals.
void AddMetal(std::vector<float>& out, double decay, double level, double lowCut) {
    // Six fixed ratios over 317 Hz give an inharmonic cluster (317, about 459, about 513 Hz and so
    // on).
    static constexpr double kRatios[] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    Oscillator osc[6];
    for (int i = 0; i < 6; ++i)
        osc[i].SetFrequency(317.0 * kRatios[i]);
    Svf hp;
    hp.Set(lowCut, 0.9);
    const double ampCoef = std::exp(-1.0 / (decay * kSampleRate));
    double amp = level;
    for (float& s : out) {
        double v = 0.0;
        for (auto& o : osc)
            v += o.Next(Wave::Square);
        // The sum is divided by six to average the oscillators, and the high-pass then keeps only
        // their upper band.
        s += static_cast<float>(hp.Process(static_cast<float>(v / 6.0)).high * amp);
        amp *= ampCoef;
    }
}

} // namespace

std::vector<float> RenderDrum(Drum drum, double velocity, uint32_t seed) {
    Rng rng(seed);
    std::vector<float> out;
    switch (drum) {
    case Drum::Kick:
        // Each case sets the buffer length first; every layer then adds into the whole of it.
        out.assign(Seconds(0.45), 0.0f);
        AddSweptSine(out, 160.0, 48.0, 0.035, 0.09, 1.0);
        AddNoise(out, rng, 1500.0, 9000.0, 0.004, 0.35);
        break;
    case Drum::Snare:
        out.assign(Seconds(0.35), 0.0f);
        AddSweptSine(out, 260.0, 185.0, 0.02, 0.06, 0.55);
        AddNoise(out, rng, 1200.0, 8500.0, 0.075, 0.9);
        break;
    case Drum::Rim:
        out.assign(Seconds(0.12), 0.0f);
        AddSweptSine(out, 1900.0, 1700.0, 0.01, 0.012, 0.5);
        AddNoise(out, rng, 600.0, 6000.0, 0.008, 0.6);
        break;
    case Drum::HatClosed:
        out.assign(Seconds(0.12), 0.0f);
        AddMetal(out, 0.018, 0.5, 7000.0);
        AddNoise(out, rng, 8000.0, 16000.0, 0.015, 0.5);
        break;
    case Drum::HatOpen:
        out.assign(Seconds(0.5), 0.0f);
        AddMetal(out, 0.09, 0.45, 7000.0);
        AddNoise(out, rng, 7000.0, 16000.0, 0.08, 0.45);
        break;
    case Drum::Shaker:
        out.assign(Seconds(0.16), 0.0f);
        AddNoise(out, rng, 4500.0, 11000.0, 0.025, 0.6, 0.012);
        break;
    case Drum::Crash:
        out.assign(Seconds(2.2), 0.0f);
        AddMetal(out, 0.45, 0.35, 4000.0);
        AddNoise(out, rng, 3500.0, 15000.0, 0.4, 0.55);
        break;
    case Drum::TomHigh:
        out.assign(Seconds(0.4), 0.0f);
        AddSweptSine(out, 260.0, 170.0, 0.05, 0.12, 0.9);
        AddNoise(out, rng, 300.0, 5000.0, 0.02, 0.25);
        break;
    case Drum::TomLow:
        out.assign(Seconds(0.5), 0.0f);
        AddSweptSine(out, 170.0, 105.0, 0.06, 0.16, 0.95);
        AddNoise(out, rng, 200.0, 4000.0, 0.02, 0.25);
        break;
    case Drum::Timpani:
        out.assign(Seconds(1.2), 0.0f);
        AddSweptSine(out, 105.0, 87.0, 0.08, 0.35, 0.9);
        // A second, weaker body at about 1.5 times the pitch (160 over 105, 131 over 87) colours
        // the main one.
        AddSweptSine(out, 160.0, 131.0, 0.08, 0.25, 0.35);
        AddNoise(out, rng, 80.0, 1500.0, 0.05, 0.2);
        break;
    }
    // Velocity is a linear gain on the finished hit.
    const float g = static_cast<float>(velocity);
    for (float& s : out)
        s *= g;
    // a short fade so no hit ends on a step
    const size_t fade = std::min<size_t>(out.size(), 256);
    // The last 256 samples, or all of them if there are fewer, ramp to zero: the final sample is
    // multiplied by 0, the one 256 from the end by 255/256. An empty buffer skips the loop.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}
