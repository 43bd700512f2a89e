// Small tools for one-shot sound effects, written in seconds rather than beats.
#pragma once

#include "Dsp.h"

#include <vector>

namespace EffectKit {

struct Tone {
    Dsp::Wave wave = Dsp::Wave::Square;
    double start = 0.0;    // seconds into the effect
    double duration = 0.1; // seconds, including the decay
    double fromHz = 440.0;
    double toHz = 440.0; // the pitch glides exponentially from fromHz to toHz over the duration
    double level = 0.5;
    double attack = 0.003;
    double decay = 1e9; // time constant of the exponential fall after the attack
    double pulseWidth = 0.5;
    double vibratoHz = 0.0; // pitch wobble
    double vibratoSemis = 0.0;
    double tremoloHz = 0.0; // loudness wobble, full depth
    double lowPassHz = 0.0; // 0 leaves it unfiltered
};

struct Noise {
    double start = 0.0;
    double duration = 0.2;
    double level = 0.5;
    double attack = 0.002;
    double decay = 1e9;
    double fromHz = 2000.0; // band centre (or low-pass cutoff), gliding exponentially
    double toHz = 2000.0;
    double q = 0.7;
    bool bandPass = false; // otherwise low-pass
};

// A buffer of silence.
std::vector<float> Silence(double seconds);
// Adds a tone or a noise burst; whatever runs past the buffer's end is dropped, or wraps round when
// `wrap` is set (for sounds that loop).
void Add(std::vector<float>& out, const Tone& tone, bool wrap = false);
void Add(std::vector<float>& out, const Noise& noise, uint32_t seed, bool wrap = false);
// Short fades at both ends so the sound starts and stops without a click.
void FadeEdges(std::vector<float>& out, double inSeconds, double outSeconds);
// Gentle tanh saturation for grit; the effect is normalised afterwards.
void Saturate(std::vector<float>& out, double drive);

} // namespace EffectKit
