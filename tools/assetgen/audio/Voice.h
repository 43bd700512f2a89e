// One pitched note of a synthesised instrument.
#pragma once

#include "Dsp.h"

#include <cstdint>
#include <vector>

struct Patch {
    Dsp::Wave wave = Dsp::Wave::Square;
    double pulseWidth = 0.5;
    double pwmDepth = 0.0; // slow pulse-width sweep, for a chorus-like square
    double pwmRate = 0.8;
    Dsp::Wave wave2 = Dsp::Wave::Saw;
    double osc2Level = 0.0; // 0 leaves the second oscillator out
    double osc2Semis = 0.0; // its interval: an octave, a fifth, or a few cents of detune
    Dsp::Adsr::Params amp;
    double cutoff = 6000.0;
    double cutoffKeyTrack = 0.0;  // 1 makes the cutoff follow the pitch from middle C
    double filterEnvAmount = 0.0; // extra cutoff at the note's start, as a multiple of the cutoff
    double filterDecay = 0.2;
    double resonance = 0.7;
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.5;
    double vibratoDelay = 0.25;
    double pitchStartSemis = 0.0; // the note starts this far off its pitch and glides in
    double pitchGlideTime = 0.03;
    double noiseLevel = 0.0; // a breath of noise at the attack
    double noiseDecay = 0.02;
    double gain = 1.0;
};

// Renders a note held for gateSeconds, followed by its release tail. `seed` picks the breath noise.
std::vector<float> RenderNote(const Patch& patch, double midi, double velocity, double gateSeconds,
                              uint32_t seed);
