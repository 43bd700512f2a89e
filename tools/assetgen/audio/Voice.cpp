/*
 * Renders one note of a Patch to mono samples. Two oscillators and optional decaying noise pass
 * through a state-variable filter, then an ADSR amplitude envelope. Pitch (a start glide plus
 * delayed vibrato), filter cutoff and pulse width are recomputed as the note plays. The seed fixes
 * the noise, so a note renders identically on each run.
 */
#include "Voice.h"

std::vector<float> RenderNote(const Patch& p, double midi, double velocity, double gateSeconds,
                              uint32_t seed) {
    using namespace Dsp;
    // The gate is at least one sample, so the envelope always reaches Release.
    const int64_t gate = std::max<int64_t>(1, Seconds(gateSeconds));
    // Allows 1.5 times the release time plus 50 ms after the gate. The loop usually stops sooner,
    // when the envelope finishes, so output length varies.
    const int64_t limit = gate + Seconds(p.amp.release * 1.5 + 0.05);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(limit));

    Adsr env(p.amp);
    Oscillator osc1, osc2;
    osc2.SetPhase(0.25); // a detuned partner that starts in phase would thump on every note
    Svf filter;
    Rng rng(seed);
    const double baseHz = MidiToHz(midi);
    // Key tracking is relative to 261.63 Hz (MIDI 60). With cutoffKeyTrack 1, a note an octave up
    // doubles the cutoff.
    const double keyCutoff = p.cutoff * std::pow(baseHz / 261.63, p.cutoffKeyTrack);
    const bool bends = p.vibratoDepth != 0.0 || p.pitchStartSemis != 0.0;
    // A per-sample decay factor that shrinks a value to 1/e after the given number of seconds. For
    // example, a 0.05 s glide is at about 37% of its start after 0.05 s.
    const double glideCoef = std::exp(-1.0 / (std::max(p.pitchGlideTime, 1e-4) * kSampleRate));
    const double filterCoef = std::exp(-1.0 / (std::max(p.filterDecay, 1e-4) * kSampleRate));
    const double noiseCoef = std::exp(-1.0 / (std::max(p.noiseDecay, 1e-4) * kSampleRate));
    double glide = p.pitchStartSemis, filterEnv = 1.0, noiseEnv = 1.0;

    osc1.SetFrequency(baseHz);
    osc2.SetFrequency(baseHz * std::exp2(p.osc2Semis / 12.0));
    for (int64_t i = 0; i < limit; ++i) {
        if (i == gate) env.Release();
        const double t = static_cast<double>(i) / kSampleRate;
        // Notes without vibrato or glide keep the frequencies set before the loop and skip the
        // per-sample exp2.
        if (bends) {
            double semis = glide;
            if (p.vibratoDepth != 0.0 && t > p.vibratoDelay) {
                // Vibrato fades in linearly over 0.3 s after vibratoDelay.
                const double ramp = std::min(1.0, (t - p.vibratoDelay) / 0.3);
                semis += p.vibratoDepth * ramp * std::sin(kTwoPi * p.vibratoRate * t);
            }
            const double hz = baseHz * std::exp2(semis / 12.0);
            osc1.SetFrequency(hz);
            osc2.SetFrequency(hz * std::exp2(p.osc2Semis / 12.0));
            glide *= glideCoef;
        }
        // Filter coefficients are refreshed every 16 samples, while filterEnv still decays every
        // sample.
        if ((i & 15) == 0) filter.Set(keyCutoff * (1.0 + p.filterEnvAmount * filterEnv), p.resonance);
        filterEnv *= filterCoef;

        const double pw = p.pulseWidth + p.pwmDepth * std::sin(kTwoPi * p.pwmRate * t);
        double v = osc1.Next(p.wave, pw);
        if (p.osc2Level > 0.0) v += p.osc2Level * osc2.Next(p.wave2, pw);
        if (p.noiseLevel > 0.0) {
            v += p.noiseLevel * noiseEnv * rng.Bipolar();
            noiseEnv *= noiseCoef;
        }
        const float a = env.Next();
        out.push_back(static_cast<float>(filter.Process(static_cast<float>(v)).low * a * velocity * p.gain));
        if (env.Finished()) break;
    }
    return out;
}
