#include "EffectKit.h"
#include "SoundEffects.h"

namespace SoundEffects {

using namespace EffectKit;
using Dsp::Wave;

namespace {

// A struck metal bar: a sine with its inharmonic partial, both dying fast.
void Ping(std::vector<float>& s, double at, double hz, double level, double decay) {
    Add(s, Tone{.wave = Wave::Sine,
                .start = at,
                .duration = decay * 6.0,
                .fromHz = hz,
                .toHz = hz,
                .level = level,
                .attack = 0.001,
                .decay = decay});
    Add(s, Tone{.wave = Wave::Sine,
                .start = at,
                .duration = decay * 3.0,
                .fromHz = hz * 2.76,
                .toHz = hz * 2.76,
                .level = level * 0.4,
                .attack = 0.001,
                .decay = decay * 0.4});
}

// One short chip note.
void Blip(std::vector<float>& s, double at, double hz, double length, double level, double pulseWidth = 0.5) {
    Add(s, Tone{.wave = Wave::Square,
                .start = at,
                .duration = length,
                .fromHz = hz,
                .toHz = hz,
                .level = level,
                .attack = 0.002,
                .decay = length * 0.8,
                .pulseWidth = pulseWidth,
                .lowPassHz = 6000.0});
}

double Note(double midi) {
    return Dsp::MidiToHz(midi);
}

} // namespace

StereoBuffer Jump() {
    auto s = Silence(0.2);
    Add(s, Tone{.wave = Wave::Square,
                .duration = 0.2,
                .fromHz = 300.0,
                .toHz = 1000.0,
                .level = 0.5,
                .attack = 0.002,
                .decay = 0.12,
                .pulseWidth = 0.25,
                .lowPassHz = 5000.0});
    Add(s, Tone{.wave = Wave::Triangle,
                .duration = 0.2,
                .fromHz = 600.0,
                .toHz = 2000.0,
                .level = 0.25,
                .attack = 0.002,
                .decay = 0.08});
    return Finish(std::move(s), 0.6f);
}

StereoBuffer Throw() {
    auto s = Silence(0.3);
    // band of air sweeping up and past: the arm's swing
    Add(s,
        Noise{.duration = 0.3,
              .level = 2.5,
              .attack = 0.09,
              .decay = 0.07,
              .fromHz = 450.0,
              .toHz = 3200.0,
              .q = 1.8,
              .bandPass = true},
        601);
    Add(s,
        Noise{.duration = 0.22,
              .level = 0.8,
              .attack = 0.06,
              .decay = 0.05,
              .fromHz = 900.0,
              .toHz = 5000.0,
              .q = 3.0,
              .bandPass = true},
        602);
    return Finish(std::move(s), 0.6f);
}

StereoBuffer TickTack() {
    // eight ticks 0.2 s apart fill the 99-frame fuse; tick high, tock low. Each rings long enough to
    // carry over the music, and the first is nearly as loud as the last: every one is a warning.
    auto s = Silence(1.62);
    for (int i = 0; i < 8; ++i) {
        const double at = 0.2 * i;
        const double hz = i % 2 == 0 ? 2400.0 : 1750.0;
        Ping(s, at, hz, 0.8 + 0.02 * i, 0.035);
        Add(s,
            Noise{.start = at,
                  .duration = 0.02,
                  .level = 0.6,
                  .decay = 0.004,
                  .fromHz = hz,
                  .toHz = hz,
                  .q = 4.0,
                  .bandPass = true},
            700 + i);
    }
    return Finish(std::move(s), 0.8f);
}

StereoBuffer Confirm() {
    auto s = Silence(0.32);
    // two quick rising notes (B5, E6) and a soft echo of the second
    Blip(s, 0.0, Note(83), 0.07, 0.45, 0.5);
    Blip(s, 0.065, Note(88), 0.2, 0.45, 0.5);
    Blip(s, 0.16, Note(88), 0.15, 0.12, 0.5);
    return Finish(std::move(s), 0.6f);
}

StereoBuffer HpMaxUp() {
    auto s = Silence(0.6);
    // a climbing C major arpeggio ending on a held, shimmering top note
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Blip(s, 0.06 * i, Note(notes[i]), 0.09, 0.4, 0.25);
    Add(s, Tone{.wave = Wave::Square,
                .start = 0.24,
                .duration = 0.36,
                .fromHz = Note(88),
                .toHz = Note(88),
                .level = 0.35,
                .attack = 0.005,
                .decay = 0.18,
                .pulseWidth = 0.25,
                .vibratoHz = 9.0,
                .vibratoSemis = 0.25,
                .lowPassHz = 6000.0});
    Ping(s, 0.24, Note(96), 0.2, 0.08);
    return Finish(std::move(s), 0.62f);
}

StereoBuffer BombRefill() {
    auto s = Silence(0.35);
    // "clunk-clink": a bomb dropped into the bag
    Add(s, Tone{.wave = Wave::Square,
                .duration = 0.08,
                .fromHz = 220.0,
                .toHz = 150.0,
                .level = 0.5,
                .attack = 0.001,
                .decay = 0.03,
                .lowPassHz = 1500.0});
    Add(s,
        Noise{.duration = 0.03,
              .level = 0.4,
              .decay = 0.008,
              .fromHz = 1200.0,
              .toHz = 800.0,
              .q = 1.5,
              .bandPass = true},
        801);
    Ping(s, 0.07, Note(86), 0.45, 0.05);
    return Finish(std::move(s), 0.6f);
}

StereoBuffer BombMaxUp() {
    auto s = Silence(0.62);
    Add(s, Tone{.wave = Wave::Square,
                .duration = 0.08,
                .fromHz = 200.0,
                .toHz = 130.0,
                .level = 0.5,
                .attack = 0.001,
                .decay = 0.03,
                .lowPassHz = 1500.0});
    // three rising bell pings (G5, C6, E6) and a last chord of them together
    const double notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        Ping(s, 0.07 + 0.07 * i, Note(notes[i]), 0.4, 0.05);
    for (double n : notes)
        Ping(s, 0.3, Note(n + 12), 0.2, 0.09);
    Blip(s, 0.3, Note(72), 0.3, 0.2, 0.5);
    return Finish(std::move(s), 0.62f);
}

StereoBuffer KetchupRefill() {
    auto s = Silence(0.45);
    // three rising "bloops": sines that shoot upward like bubbles through sauce
    const double base[] = {280.0, 370.0, 500.0};
    for (int i = 0; i < 3; ++i)
        Add(s, Tone{.wave = Wave::Sine,
                    .start = 0.09 * i,
                    .duration = 0.09,
                    .fromHz = base[i],
                    .toHz = base[i] * 2.6,
                    .level = 0.6,
                    .attack = 0.004,
                    .decay = 0.05});
    Blip(s, 0.27, Note(84), 0.15, 0.2, 0.5);
    return Finish(std::move(s), 0.6f);
}

StereoBuffer KetchupMaxUp() {
    auto s = Silence(0.75);
    const double base[] = {260.0, 330.0, 420.0, 540.0};
    for (int i = 0; i < 4; ++i)
        Add(s, Tone{.wave = Wave::Sine,
                    .start = 0.08 * i,
                    .duration = 0.09,
                    .fromHz = base[i],
                    .toHz = base[i] * 2.6,
                    .level = 0.55,
                    .attack = 0.004,
                    .decay = 0.05});
    // then an upward sweep of notes (F major) and a ringing top
    const double notes[] = {77, 81, 84, 89};
    for (int i = 0; i < 4; ++i)
        Blip(s, 0.32 + 0.05 * i, Note(notes[i]), 0.08, 0.3, 0.25);
    Ping(s, 0.52, Note(101), 0.3, 0.08);
    return Finish(std::move(s), 0.62f);
}

StereoBuffer KetchupSpray() {
    // exactly 0.6 s; everything wraps round so the loop has no seam
    constexpr double kLength = 0.6;
    auto s = Silence(kLength);
    Dsp::Rng rng(901);
    for (int i = 0; i < 16; ++i) {
        const double at = kLength * (i + 0.6 * rng.Uniform()) / 16.0;
        const double hz = 220.0 + 450.0 * rng.Uniform();
        Add(s,
            Tone{.wave = Wave::Sine,
                 .start = at,
                 .duration = 0.07,
                 .fromHz = hz,
                 .toHz = hz * 2.2,
                 .level = 0.35 + 0.3 * rng.Uniform(),
                 .attack = 0.003,
                 .decay = 0.025},
            true);
    }
    // the hiss of the spray, its loudness pulsing 10 times a second (6 whole pulses per loop)
    std::vector<float> hiss = Silence(kLength * 2.0);
    Add(hiss,
        Noise{.duration = kLength * 2.0,
              .level = 0.5,
              .attack = 0.0001,
              .fromHz = 1400.0,
              .toHz = 1400.0,
              .q = 0.9,
              .bandPass = true},
        902);
    // the loop's start continues the stream's end (hiss[n] follows hiss[n-1]); crossfading the two halves
    // joins them in the middle instead, where no one can hear it
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Dsp::kSampleRate;
        const double w = Dsp::kTwoPi / 4.0 * static_cast<double>(i) / static_cast<double>(n);
        const double h =
            hiss[i + n] * std::cos(w) + hiss[i] * std::sin(w); // equal power: noise halves do not cancel
        const double pulse = 0.6 + 0.4 * std::sin(Dsp::kTwoPi * 10.0 * t);
        s[i] += static_cast<float>(h * pulse);
    }
    return Finish(std::move(s), 0.5f, true);
}

} // namespace SoundEffects
