// One loaded sound: its samples (in memory or streamed from its file), its play voices and the volume,
// pan and loop start that every play of it uses.
#pragma once

#include "sound/AudioRing.h"
#include "sound/BackgroundDecode.h"
#include "sound/OggDecoder.h"
#include "support/WorkerPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Decodes a streamed sound ahead of the mixer into a ring. Restart and Fill run under the mixer's bank
// lock (game thread or streaming thread); the audio callback only reads the ring and Ended.
class SoundStream {
public:
    // About 0.74 s at 44.1 kHz: far more than the streaming thread's wake-up interval.
    static constexpr int kRingFrames = 32768;

    // Frames decoded ahead at load for the first play, so it starts without decoding on the game thread.
    static constexpr int kOpeningFrames = 8192;
    static_assert(kOpeningFrames < kRingFrames);

    // Opens the decoder and decodes the opening frames on a worker thread, so a file damaged past its
    // headers is found without holding up the load; reportName names such a file once.
    SoundStream(std::unique_ptr<OggDecoder> decoder, std::string reportName);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    AudioRing& Ring() { return ring_; }
    bool Ended() const { return ended_.load(std::memory_order_acquire); }

    // From the first frame again, with this play's looping; the voice reading the ring must be silent.
    bool Restart(bool loop, int prefillFrames);
    // Stops decoding ahead (the play was stopped).
    void Halt() { filling_.store(false, std::memory_order_relaxed); }
    void SetLoopStart(int64_t frame) { loopStart_ = frame; }
    // Decodes up to maxFrames, stopping early when the ring is full or the sound has ended.
    void Fill(int maxFrames);
    bool NeedsFill() const { return filling_.load(std::memory_order_relaxed) && ring_.Free() > 0; }
    // Takes the trial decode's result once it is in (waiting for it if asked); a damaged file is named
    // then. False while it runs. Under the mixer's bank lock, like Restart.
    bool Settle(bool wait);

private:
    // decoder_, opening_ and openingFrames_ belong to the trial job on its worker until Settle has taken
    // its result (the job's own lock hands them over); from then on, like the rest, to the bank lock.
    std::unique_ptr<OggDecoder> decoder_;
    std::string reportName_;
    // The opening frames while the decoder stands right after them (until the first play takes them).
    std::vector<int16_t> opening_;
    int openingFrames_ = 0;
    // Dropped (or waited for) before what it fills goes.
    Job<bool> trial_;       // bank
    bool damaged_ = false;  // bank
    AudioRing ring_;        // written under the bank lock, read by the callback (the ring's own atomics)
    bool loop_ = false;     // bank
    int64_t loopStart_ = 0; // bank
    std::atomic<bool> filling_{false}; // atomic: Halt comes under the mix lock only
    std::atomic<bool> ended_{true};    // atomic: read by the callback
};

struct Voice {
    bool active = false;
    bool loop = false;
    // Source frames in 32.32 fixed point: from the clip's start, or from the ring's read position.
    uint64_t position = 0;
    // Order of plays, to find the one that has played longest.
    uint64_t serial = 0;
};

// Its fields are guarded by the Mixer's locks, as each says ("both": written only under the bank and
// the mix lock together, read under either); those without a lock are set before the Mixer takes it.
struct Sound {
    static constexpr int kMaxVoices = 8;

    int rate = 44100;
    // In-memory sounds: interleaved stereo frames (both).
    std::vector<int16_t> samples;
    int64_t frames = 0; // both
    // Streamed sounds: the decoder feeding their single voice (its own rules say which lock).
    std::unique_ptr<SoundStream> stream;
    // In-memory Ogg sounds until their samples are taken: the decoding on its worker thread (both).
    std::unique_ptr<BackgroundDecode> decoding;

    int voiceCount = 1;
    Voice voices[kMaxVoices]; // mix
    // Streamed sounds: a play that came while the opening was still decoding at load starts when it
    // is in (CheckSoundMem counts it as playing meanwhile). Plays and stops count up the generation,
    // so that one that came later wins. All three: mix.
    bool streamPending = false;
    bool streamPendingLoop = false;
    uint64_t streamGeneration = 0;
    int volume = 255;      // mix
    int pan = 0;           // mix
    int64_t loopStart = 0; // both

    // Where a looped play goes on after the last frame: the loop start, or the beginning when the loop
    // start lies past the end.
    int64_t LoopTarget() const { return loopStart < frames ? loopStart : 0; }
};

} // namespace Platform
