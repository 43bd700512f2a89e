/*
 * Renders a Song by turning each note and drum hit into its own mono sound and mixing it onto a
 * shared bus, using the track's pan, gain and effect sends. Bus holds the dry stereo mix plus two
 * mono send lines of the same length. Every track is written into it before any effect runs, so
 * one PingPongEcho and one Reverb then process the summed sends for the whole piece. When looped,
 * writes past the end wrap to the start, and the effects run a warm-up lap first.
 */
#include "Song.h"

#include "Space.h"

#include <numbers>

namespace {

class Bus {
public:
    Bus(size_t frames, bool looped)
        : dry(frames), echoIn(frames, 0.0f), reverbIn(frames, 0.0f), looped_(looped) {}

    void Add(const std::vector<float>& sound, int64_t start, const Track& track) {
        // Constant-power pan. Pan -1 gives angle 0, so gl = sqrt2·gain and gr = 0. Pan 0 gives
        // pi/4, so each side gets cos(pi/4)·sqrt2 = 1 times gain. Pan 1 sends everything right.
        const double angle = (track.pan + 1.0) * std::numbers::pi / 4.0;
        const float gl = static_cast<float>(std::cos(angle) * std::numbers::sqrt2 * track.gain);
        const float gr = static_cast<float>(std::sin(angle) * std::numbers::sqrt2 * track.gain);
        // Sends follow gain but ignore pan, because the echo and reverb take a mono input.
        const float echo = static_cast<float>(track.echoSend * track.gain);
        const float reverb = static_cast<float>(track.reverbSend * track.gain);
        const int64_t n = static_cast<int64_t>(dry.Frames());
        for (size_t i = 0; i < sound.size(); ++i) {
            int64_t at = start + static_cast<int64_t>(i);
            if (looped_) {
                // Wraps a tail that runs past the end onto the start. For example, with n = 1000
                // and start = 990, sample i = 15 lands at frame 5.
                at %= n;
            } else if (at >= n) {
                // Without looping, whatever runs past lengthSamples plus tailSeconds is dropped.
                break;
            }
            const size_t k = static_cast<size_t>(at);
            dry.left[k] += sound[i] * gl;
            dry.right[k] += sound[i] * gr;
            echoIn[k] += sound[i] * echo;
            reverbIn[k] += sound[i] * reverb;
        }
    }

    StereoBuffer dry;
    std::vector<float> echoIn, reverbIn;

private:
    bool looped_;
};

} // namespace

StereoBuffer RenderSong(const Song& song, bool looped) {
    const int64_t frames = song.lengthSamples + (looped ? 0 : Dsp::Seconds(song.tailSeconds));
    Bus bus(static_cast<size_t>(frames), looped);
    const double secondsPerBeat = song.samplesPerBeat / Dsp::kSampleRate;

    for (size_t t = 0; t < song.tracks.size(); ++t) {
        const Track& track = song.tracks[t];
        uint32_t index = 0;
        for (const NoteEvent& n : track.notes) {
            // The seed depends on the track index and the event's position in the track, so each
            // note's noise repeats from run to run but differs between notes.
            const auto seed = Dsp::HashSeed(static_cast<uint32_t>(t), index++);
            const int64_t start = std::llround(n.beat * song.samplesPerBeat);
            bus.Add(RenderNote(track.patch, n.midi, n.velocity, n.lengthBeats * secondsPerBeat, seed), start,
                    track);
        }
        for (const DrumHit& h : track.hits) {
            // Drum seeds offset the track by 1000 and keep counting index after the notes, so they
            // do not reuse a note's seed pair.
            const auto seed = Dsp::HashSeed(static_cast<uint32_t>(t) + 1000u, index++);
            const int64_t start = std::llround(h.beat * song.samplesPerBeat);
            bus.Add(RenderDrum(h.drum, h.velocity, seed), start, track);
        }
    }

    PingPongEcho echo(std::llround(song.echoBeats * song.samplesPerBeat),
                      static_cast<float>(song.echoFeedback), song.echoTone);
    Reverb reverb(static_cast<float>(song.reverbRoom), static_cast<float>(song.reverbDamp));
    StereoBuffer out = bus.dry;
    // A looped piece runs its room twice round so the start hears the end's echoes, as it will when played.
    const int laps = looped ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < out.Frames(); ++i) {
            float l = 0.0f, r = 0.0f;
            echo.Process(bus.echoIn[i], l, r);
            reverb.Process(bus.reverbIn[i], l, r);
            // Only the last lap is written to the output. On a looped piece, the first lap just
            // fills the echo and reverb delay lines with the piece's end, so frame 0 of the second
            // lap starts with that state.
            if (lap == laps - 1) {
                out.left[i] += l;
                out.right[i] += r;
            }
        }
    }
    return out;
}
