// The sound table and the mixing core. The game thread loads, plays and changes sounds; the audio
// callback calls Mix; a streaming thread (or a test) calls ServiceStreams to decode streamed sounds
// ahead and to take in the samples of effects decoded in the background. Mix never allocates, never touches a
// file and holds its lock only while it mixes one buffer.
//
// Volume 0..255 is logarithmic: the gain in decibels is 10 * log10(volume / 255), so 255 is unity and
// 0 silent. Pan -255..255 attenuates the opposite side on the same scale: 255 silences the left.
//
// The voices sum in float; a peak limiter on the master output then keeps the sum under full scale.
// It does nothing while the sum stays under its threshold (-1 dBFS), so a mix that fits is passed
// sample for sample. Above it the gain drops at once to bring the peak down to the threshold, holds
// for a low note's half period and recovers slowly, so a steady loud sound is scaled, not distorted.
#pragma once

#include "sound/Sound.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Platform {

class Mixer {
public:
    static constexpr int kDefaultRate = 44100;

    explicit Mixer(int outputRate = kDefaultRate);
    ~Mixer();

    void SetOutputRate(int rate);
    int OutputRate() const { return outputRate_; }

    // Takes a loaded sound into the table; its handle (never 0 or -1, never one given out before).
    int Add(std::unique_ptr<Sound> sound);
    // Takes the samples of the sounds whose background decoding has ended, naming a damaged or too
    // long file on standard error, and starts the streamed plays that waited for their opening.
    // waitForPlays (test pulls): waits for those a play is waiting on.
    void FinishDecodes(bool waitForPlays);
    // 0, or -1 for an unknown handle (or a streamed sound that cannot be read). Never waits for a
    // background decoding, nor for a streamed sound's opening: the play starts when the samples come
    // (CheckSoundMem counts it as playing meanwhile).
    int Play(int handle, bool loop, bool fromTop);
    int Stop(int handle);
    // 1 sounding, 0 silent, -1 unknown handle.
    int IsPlaying(int handle);
    int SetVolume(int handle, int volume);
    int SetPan(int handle, int pan);
    int SetLoopStart(int handle, int64_t frame);
    int Delete(int handle);
    void DeleteAll();
    int Count();

    // Interleaved stereo frames at the output rate, replacing what is in out.
    void Mix(int16_t* out, int frames);
    // Decodes the streamed sounds ahead so that the next buffers find their samples.
    void ServiceStreams();

    // The linear gain of a volume, 0..255.
    static float VolumeGain(int volume);

    // The limiter's threshold in sample units: the loudest the output ever gets.
    static constexpr float kLimiterThreshold = 29204.0f; // -1 dBFS

private:
    static constexpr int kChunkFrames = 256;
    // Decoded synchronously when a streamed play starts, so that it sounds at once.
    static constexpr int kPrefillFrames = 8192;

    Sound* Find(int handle);
    // Under the bank lock: installs the samples of a finished background decoding (waiting for it
    // only with wait). False while it goes on.
    bool TakeDecoded(Sound& sound, bool wait);
    void MixMemoryVoice(const Sound& sound, Voice& voice, uint64_t step, float left, float right, int frames);
    void MixStreamVoice(Sound& sound, Voice& voice, uint64_t step, float left, float right, int frames);
    // Limits the accumulated chunk into out.
    void Limit(int16_t* out, int frames);
    void SetLimiterTimes();

    // Lock order: bank, then mix. The game thread, the streaming thread and the audio callback share
    // this object. "Both": written only under both locks, so either one is enough to read it.
    // bankMutex_: decoders and stream rings being filled (Sound::stream, Sound::decoding's result).
    // mixMutex_: what the callback reads as it mixes (see Sound for each field).
    std::mutex bankMutex_;
    std::mutex mixMutex_;
    std::map<int, std::unique_ptr<Sound>> sounds_; // both
    int nextHandle_ = 1;                           // both
    uint64_t nextSerial_ = 1;                      // both
    int outputRate_;                               // written under mix, by the game thread only
    float accumulator_[kChunkFrames * 2] = {};     // mix
    // Limiter state (mix): the peak it follows, the frames left before that peak starts to fall, and
    // the fall per frame (both set by the output rate).
    float limiterPeak_ = 0.0f;
    int limiterHoldLeft_ = 0;
    int limiterHoldFrames_ = 0;
    float limiterRelease_ = 0.0f;
};

} // namespace Platform
