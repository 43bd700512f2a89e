/*
 * Renders tones and filtered noise bursts sample by sample into a mono float buffer, adding to
 * what is already there, so several Add calls layer into one effect. Both Add overloads share
 * Envelope for loudness and Put for placement, which drops or wraps samples that fall past the
 * end. Add never grows the buffer, so callers size it first, usually with Silence. FadeEdges and
 * Saturate then reshape the finished buffer in place.
 */
#include "EffectKit.h"

namespace EffectKit {

namespace {

// The amplitude envelope shared by tones and noise: linear attack, exponential fall, 4 ms release
// at the end of the duration.
double Envelope(double t, double duration, double attack, double decay) {
    // Before the attack ends the level rises linearly, e.g. attack 0.003 and t 0.0015 give 0.5;
    // afterwards it falls as exp(-(t - attack) / decay), so the default decay of 1e9 holds it
    // close to 1.
    double a = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    const double tail = duration - t;
    // In the last 4 ms the level is scaled by tail / 0.004, e.g. 2 ms before the end it is halved;
    // past the end it becomes zero.
    if (tail < 0.004) a *= std::max(0.0, tail / 0.004);
    return a;
}

void Put(std::vector<float>& out, int64_t at, double v, bool wrap) {
    const int64_t n = static_cast<int64_t>(out.size());
    // With wrap an index past the end folds back, e.g. n 100 and at 105 write to sample 5; without
    // it, anything outside the buffer is skipped.
    if (wrap) at %= n;
    if (at >= 0 && at < n) out[static_cast<size_t>(at)] += static_cast<float>(v);
}

} // namespace

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(Dsp::Seconds(seconds)), 0.0f);
}

void Add(std::vector<float>& out, const Tone& tone, bool wrap) {
    Dsp::Oscillator osc;
    Dsp::Svf filter;
    if (tone.lowPassHz > 0.0) filter.Set(tone.lowPassHz, 0.7);
    const int64_t start = Dsp::Seconds(tone.start);
    const int64_t length = Dsp::Seconds(tone.duration);
    const double ratio = tone.toHz / tone.fromHz;
    for (int64_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / Dsp::kSampleRate;
        // The glide is exponential in time: from 440 to 880 Hz, halfway through gives 440 *
        // sqrt(2), about 622 Hz.
        double hz = tone.fromHz * std::pow(ratio, t / tone.duration);
        if (tone.vibratoSemis != 0.0)
            hz *= std::exp2(tone.vibratoSemis * std::sin(Dsp::kTwoPi * tone.vibratoHz * t) / 12.0);
        osc.SetFrequency(hz);
        double v = osc.Next(tone.wave, tone.pulseWidth);
        if (tone.lowPassHz > 0.0) v = filter.Process(static_cast<float>(v)).low;
        double a = Envelope(t, tone.duration, tone.attack, tone.decay);
        // The cosine starts at 1, so the tone begins at full level and dips to silence every half
        // period of tremoloHz.
        if (tone.tremoloHz > 0.0) a *= 0.5 + 0.5 * std::cos(Dsp::kTwoPi * tone.tremoloHz * t);
        Put(out, start + i, v * a * tone.level, wrap);
    }
}

void Add(std::vector<float>& out, const Noise& noise, uint32_t seed, bool wrap) {
    Dsp::Rng rng(seed);
    Dsp::Svf filter;
    const int64_t start = Dsp::Seconds(noise.start);
    const int64_t length = Dsp::Seconds(noise.duration);
    const double ratio = noise.toHz / noise.fromHz;
    for (int64_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / Dsp::kSampleRate;
        // The cutoff is recomputed only every 16 samples and held between updates; the seed fixes
        // the noise, so the same call always renders the same burst.
        if ((i & 15) == 0) filter.Set(noise.fromHz * std::pow(ratio, t / noise.duration), noise.q);
        const auto f = filter.Process(rng.Bipolar());
        const double v = noise.bandPass ? f.band : f.low;
        Put(out, start + i, v * Envelope(t, noise.duration, noise.attack, noise.decay) * noise.level, wrap);
    }
}

void FadeEdges(std::vector<float>& out, double inSeconds, double outSeconds) {
    const size_t in = std::min(out.size(), static_cast<size_t>(Dsp::Seconds(inSeconds)));
    const size_t fade = std::min(out.size(), static_cast<size_t>(Dsp::Seconds(outSeconds)));
    // The fade-in ramps by i / in, so the first sample becomes zero.
    for (size_t i = 0; i < in; ++i)
        out[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Saturate(std::vector<float>& out, double drive) {
    // Dividing by tanh(drive) maps a full-scale sample of 1 to 0.999, e.g. drive 2 gives tanh
    // 0.964 and norm 1.037, so the level stays about the same while the middle is pushed up.
    const double norm = 1.0 / std::tanh(drive);
    for (float& s : out)
        s = static_cast<float>(std::tanh(s * drive) * norm * 0.999);
}

} // namespace EffectKit
