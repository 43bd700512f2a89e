// The instruments of our little band, shared by the music and the jingles.
#pragma once

#include "Voice.h"

namespace Instruments {

using Dsp::Wave;

// Bright chip-style lead: a narrow pulse with a touch of vibrato.
inline Patch PulseLead() {
    Patch p;
    p.wave = Wave::Square;
    p.pulseWidth = 0.3;
    p.pwmDepth = 0.08;
    p.amp = {0.004, 0.18, 0.7, 0.08};
    p.cutoff = 3200.0;
    p.cutoffKeyTrack = 0.4;
    p.filterEnvAmount = 1.0;
    p.filterDecay = 0.08;
    p.vibratoDepth = 0.12;
    p.vibratoDelay = 0.22;
    return p;
}

// Two detuned saws behind a closing filter: a small brass section.
inline Patch Brass() {
    Patch p;
    p.wave = Wave::Saw;
    p.wave2 = Wave::Saw;
    p.osc2Level = 0.8;
    p.osc2Semis = 0.09;
    p.amp = {0.02, 0.2, 0.75, 0.1};
    p.cutoff = 900.0;
    p.cutoffKeyTrack = 0.5;
    p.filterEnvAmount = 2.5;
    p.filterDecay = 0.12;
    p.pitchStartSemis = -0.5;
    p.pitchGlideTime = 0.03;
    p.noiseLevel = 0.05;
    p.gain = 0.6;
    return p;
}

// Tuba-like march bass: triangle with a little filtered saw for bite.
inline Patch TubaBass() {
    Patch p;
    p.wave = Wave::Triangle;
    p.wave2 = Wave::Saw;
    p.osc2Level = 0.35;
    p.amp = {0.008, 0.25, 0.6, 0.06};
    p.cutoff = 700.0;
    p.filterEnvAmount = 1.5;
    p.filterDecay = 0.06;
    return p;
}

// Round pop bass.
inline Patch SynthBass() {
    Patch p;
    p.wave = Wave::Square;
    p.pulseWidth = 0.5;
    p.wave2 = Wave::Triangle;
    p.osc2Level = 0.8;
    p.osc2Semis = -12.0;
    p.amp = {0.003, 0.15, 0.55, 0.04};
    p.cutoff = 500.0;
    p.filterEnvAmount = 3.0;
    p.filterDecay = 0.05;
    p.gain = 0.7;
    return p;
}

// Soft ballad bass.
inline Patch WarmBass() {
    Patch p;
    p.wave = Wave::Triangle;
    p.wave2 = Wave::Sine;
    p.osc2Level = 0.5;
    p.amp = {0.01, 0.8, 0.5, 0.15};
    p.cutoff = 600.0;
    return p;
}

// Glockenspiel: a sine with an inharmonic partial that dies away first.
inline Patch Glockenspiel() {
    Patch p;
    p.wave = Wave::Sine;
    p.wave2 = Wave::Sine;
    p.osc2Level = 0.25;
    p.osc2Semis = 17.57; // 2.76 times the fundamental
    p.amp = {0.001, 0.9, 0.0, 0.5};
    p.cutoff = 12000.0;
    return p;
}

// Short plucked square for arpeggios.
inline Patch Pluck() {
    Patch p;
    p.wave = Wave::Square;
    p.pulseWidth = 0.5;
    p.amp = {0.002, 0.22, 0.0, 0.08};
    p.cutoff = 900.0;
    p.cutoffKeyTrack = 0.5;
    p.filterEnvAmount = 4.0;
    p.filterDecay = 0.06;
    return p;
}

// Harp-like: triangle plus its octave, ringing out.
inline Patch Harp() {
    Patch p;
    p.wave = Wave::Triangle;
    p.wave2 = Wave::Sine;
    p.osc2Level = 0.3;
    p.osc2Semis = 12.0;
    p.amp = {0.003, 1.4, 0.0, 0.6};
    p.cutoff = 3000.0;
    p.filterEnvAmount = 1.0;
    p.filterDecay = 0.1;
    return p;
}

// Warm string pad: detuned saws, slow attack, low filter.
inline Patch Strings() {
    Patch p;
    p.wave = Wave::Saw;
    p.wave2 = Wave::Saw;
    p.osc2Level = 0.9;
    p.osc2Semis = 0.12;
    p.amp = {0.35, 0.6, 0.85, 0.5};
    p.cutoff = 1300.0;
    p.cutoffKeyTrack = 0.3;
    p.vibratoDepth = 0.05;
    p.vibratoRate = 4.8;
    p.vibratoDelay = 0.4;
    p.gain = 0.5;
    return p;
}

// Breathy flute: triangle, a little octave, air at the attack and a slow vibrato.
inline Patch Flute() {
    Patch p;
    p.wave = Wave::Triangle;
    p.wave2 = Wave::Sine;
    p.osc2Level = 0.15;
    p.osc2Semis = 12.0;
    p.amp = {0.05, 0.3, 0.85, 0.18};
    p.cutoff = 4500.0;
    p.noiseLevel = 0.08;
    p.noiseDecay = 0.06;
    p.vibratoDepth = 0.16;
    p.vibratoRate = 5.0;
    p.vibratoDelay = 0.3;
    p.pitchStartSemis = -0.3;
    p.pitchGlideTime = 0.04;
    return p;
}

// Plain square for game-like blips in jingles.
inline Patch Chip(double pulseWidth = 0.5) {
    Patch p;
    p.wave = Wave::Square;
    p.pulseWidth = pulseWidth;
    p.amp = {0.002, 0.1, 0.8, 0.05};
    p.cutoff = 5000.0;
    return p;
}

} // namespace Instruments
