/*
 * Builds the blast and damage sound effects by layering tones and noise bursts into a silent mono
 * buffer of fixed length, sometimes saturating the sum, then handing it to Finish for the stereo
 * result at a set peak. The debris crackles take their times and pitches from an Rng with a fixed
 * seed, so the bomb comes out the same on every run.
 */
#include "EffectKit.h"
#include "SoundEffects.h"

namespace SoundEffects {

using namespace EffectKit;
using Dsp::Wave;

// Only a one-shot sound gets its edges faded; a looping one keeps its ends as they are so that its
// end can meet its start. Normalize then scales the stereo copy to the given peak, so the levels
// of the layers set only their balance, not the final loudness.
StereoBuffer Finish(std::vector<float> mono, float peak, bool loops) {
    if (!loops) FadeEdges(mono, 0.001, 0.01);
    StereoBuffer b = StereoBuffer::FromMono(mono);
    b.Normalize(peak);
    return b;
}

StereoBuffer BombBlast() {
    // 0.8 s holds the longest layer, the 0.8 s roar; the 0.6 s thump ends earlier.
    auto s = Silence(0.8);
    // the thump: a sine falling into the sub range
    Add(s, Tone{.wave = Wave::Sine,
                .duration = 0.6,
                .fromHz = 120.0,
                .toHz = 32.0,
                .level = 1.0,
                .attack = 0.002,
                .decay = 0.18});
    // the roar: noise whose brightness collapses as the blast spreads
    Add(s,
        Noise{.duration = 0.8, .level = 1.3, .attack = 0.003, .decay = 0.22, .fromHz = 7000.0, .toHz = 180.0},
        101);
    // debris: a few short crackles in the first half
    Dsp::Rng rng(102);
    for (int i = 0; i < 14; ++i) {
        // Crackles start between 0.03 and 0.43 s and are quieter the later they fall: at 0.03 the
        // level is 0.35 × 0.97 ≈ 0.34, at 0.43 about 0.20.
        const double at = 0.03 + 0.4 * rng.Uniform();
        Add(s,
            Noise{.start = at,
                  .duration = 0.02,
                  .level = 0.35 * (1.0 - at),
                  .decay = 0.005,
                  .fromHz = 2500.0 + 3000.0 * rng.Uniform(),
                  .toHz = 2000.0,
                  .q = 2.0,
                  .bandPass = true},
            200 + i);
    }
    // Saturation works on the summed mix, before Finish scales it.
    Saturate(s, 1.2);
    // noise this dense comes back from the codec with higher peaks than it went in
    return Finish(std::move(s), 0.72f);
}

StereoBuffer EnemyBlast() {
    auto s = Silence(0.5);
    // a bright pop, then a cartoon squeal falling away
    Add(s,
        Noise{.duration = 0.12,
              .level = 1.0,
              .attack = 0.001,
              .decay = 0.03,
              .fromHz = 3000.0,
              .toHz = 1200.0,
              .q = 1.2,
              .bandPass = true},
        301);
    // The squeal sweeps down from 720 to 90 Hz, three octaves, under a 3.5 kHz low-pass.
    Add(s, Tone{.wave = Wave::Square,
                .duration = 0.38,
                .fromHz = 720.0,
                .toHz = 90.0,
                .level = 0.35,
                .attack = 0.004,
                .decay = 0.14,
                .pulseWidth = 0.35,
                .lowPassHz = 3500.0});
    // This noise tail starts 0.02 s in and ends at 0.47 s, inside the 0.5 s buffer.
    Add(s,
        Noise{.start = 0.02,
              .duration = 0.45,
              .level = 0.55,
              .attack = 0.01,
              .decay = 0.12,
              .fromHz = 2500.0,
              .toHz = 400.0},
        302);
    Add(s,
        Tone{
            .wave = Wave::Sine, .duration = 0.2, .fromHz = 180.0, .toHz = 60.0, .level = 0.5, .decay = 0.06});
    return Finish(std::move(s), 0.7f);
}

StereoBuffer Hurt() {
    auto s = Silence(0.3);
    // two clashing saws with a fast flutter: an unmistakable "ouch" buzz
    Add(s, Tone{.wave = Wave::Saw,
                .duration = 0.3,
                .fromHz = 240.0,
                .toHz = 150.0,
                .level = 0.5,
                .attack = 0.002,
                .decay = 0.15,
                .tremoloHz = 32.0,
                .lowPassHz = 2600.0});
    // This square sits about a semitone above the saw all the way (254 against 240 Hz, 159 against
    // 150, ratio about 1.058) and shares its 32 Hz tremolo, so the two beat against each other
    // while pulsing together.
    Add(s, Tone{.wave = Wave::Square,
                .duration = 0.3,
                .fromHz = 254.0,
                .toHz = 159.0,
                .level = 0.3,
                .attack = 0.002,
                .decay = 0.15,
                .pulseWidth = 0.3,
                .tremoloHz = 32.0,
                .lowPassHz = 2600.0});
    Add(s,
        Noise{.duration = 0.05,
              .level = 0.4,
              .decay = 0.015,
              .fromHz = 1800.0,
              .toHz = 1800.0,
              .q = 1.0,
              .bandPass = true},
        401);
    // Heavier saturation than the bomb's 1.2 roughens the buzz further.
    Saturate(s, 1.5);
    return Finish(std::move(s), 0.8f);
}

StereoBuffer Death() {
    // 1.05 s leaves 0.05 s of silence after the 1.0 s tones end.
    auto s = Silence(1.05);
    // a long wobbling fall, the classic "you're out" slide
    Add(s, Tone{.wave = Wave::Square,
                .duration = 1.0,
                .fromHz = 880.0,
                .toHz = 98.0,
                .level = 0.45,
                .attack = 0.005,
                .decay = 0.7,
                .pulseWidth = 0.4,
                .vibratoHz = 11.0,
                .vibratoSemis = 0.6,
                .lowPassHz = 3000.0});
    // The triangle runs an octave below the square the whole way (440 to 49 against 880 to 98)
    // with the same vibrato, so the two wobble together.
    Add(s, Tone{.wave = Wave::Triangle,
                .duration = 1.0,
                .fromHz = 440.0,
                .toHz = 49.0,
                .level = 0.5,
                .attack = 0.005,
                .decay = 0.8,
                .vibratoHz = 11.0,
                .vibratoSemis = 0.6});
    Add(s, Noise{.duration = 0.25, .level = 0.3, .decay = 0.06, .fromHz = 3000.0, .toHz = 500.0}, 501);
    return Finish(std::move(s), 0.8f);
}

} // namespace SoundEffects
