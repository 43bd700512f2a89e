/*
 * Keeps the sound table by handle and mixes each active voice into interleaved stereo 16-bit
 * output. Play, Add, SetLoopStart and Delete take the bank lock and then the mix lock; Stop,
 * IsPlaying and the volume and pan setters touch only what the callback reads, so they take the
 * mix lock alone. ServiceStreams and FinishDecodes install background-decoded samples and refill
 * stream rings under the bank lock, while Mix holds only the mix lock. Each voice moves through
 * its sound in 32.32 fixed point, stepped by the sound rate over the output rate and interpolated
 * linearly. The float sum of each chunk then passes a peak limiter whose peak and hold carry over
 * from chunk to chunk.
 */
#include "sound/Mixer.h"

#include "support/Diagnostics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

// 2^-32 turns the low 32 bits of a position into a fraction: 0x80000000 gives 0.5.
constexpr float kFractionScale = 1.0f / 4294967296.0f;
constexpr uint64_t kFractionMask = 0xffffffffu;
// Decoded per stream per lock hold, so a play on the game thread never waits long for the streamer.
constexpr int kServiceFrames = 4096;
// The limiter holds a peak for half a period of a 25 Hz note, so low notes are not torn by a gain that
// moves within their own cycle, then lets the gain back up with this time constant.
constexpr double kLimiterHoldSeconds = 0.02;
// At 44100 Hz the per-frame release factor is exp(-1/6615), about 0.99985, so after the hold the
// peak falls to about 37% in 0.15 s.
constexpr double kLimiterReleaseSeconds = 0.15;

} // namespace

// A rate of 0 or below falls back to the default, so the step division in Mix never divides by
// zero.
Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : kDefaultRate) {
    SetLimiterTimes();
}

void Mixer::SetLimiterTimes() {
    // At 44100 Hz this is 882 frames.
    limiterHoldFrames_ = static_cast<int>(kLimiterHoldSeconds * outputRate_);
    limiterRelease_ = static_cast<float>(std::exp(-1.0 / (kLimiterReleaseSeconds * outputRate_)));
}

Mixer::~Mixer() {
    DeleteAll();
}

float Mixer::VolumeGain(int volume) {
    // Built once; the gain is sqrt(v/255), the amplitude for the header's decibel scale, so volume
    // 64 gives about 0.501. Entry 0 stays 0, which is silence.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> gains{};
        for (int v = 1; v < 256; ++v)
            gains[v] = static_cast<float>(std::sqrt(v / 255.0));
        gains[255] = 1.0f;
        return gains;
    }();
    return table[std::clamp(volume, 0, 255)];
}

void Mixer::SetOutputRate(int rate) {
    if (rate <= 0) return;
    // Mix reads the rate and the limiter state under this lock. The peak and hold are reset
    // because the hold was counted in frames of the old rate.
    std::lock_guard mix(mixMutex_);
    outputRate_ = rate;
    SetLimiterTimes();
    limiterPeak_ = 0.0f;
    limiterHoldLeft_ = 0;
}

// Callers hold either lock; sounds_ is written only under both.
Sound* Mixer::Find(int handle) {
    if (handle <= 0) return nullptr;
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : it->second.get();
}

int Mixer::Add(std::unique_ptr<Sound> sound) {
    std::lock_guard bank(bankMutex_);
    std::lock_guard mix(mixMutex_);
    // Handles still in the table are skipped, and after INT_MAX the count wraps to 1.
    while (nextHandle_ <= 0 || sounds_.count(nextHandle_))
        nextHandle_ = nextHandle_ == INT_MAX ? 1 : nextHandle_ + 1;
    const int handle = nextHandle_;
    // The next Add tries the number after this one first.
    nextHandle_ = handle == INT_MAX ? 1 : handle + 1;
    sounds_.emplace(handle, std::move(sound));
    return handle;
}

// The caller holds the bank lock. Take is called outside the mix lock, so a waiting Take never
// holds up the callback. Samples and frames are moved in under the mix lock because Mix reads
// them. The decoding object moves into finished, so it is destroyed when this returns, outside the
// mix lock, after its path has served the report.
bool Mixer::TakeDecoded(Sound& sound, bool wait) {
    if (!sound.decoding) return true;
    if (!wait && !sound.decoding->Ready()) return false;
    DecodedSamples decoded = sound.decoding->Take();
    std::unique_ptr<BackgroundDecode> finished;
    {
        std::lock_guard mix(mixMutex_);
        sound.samples = std::move(decoded.samples);
        sound.frames = decoded.frames;
        finished = std::move(sound.decoding);
        // Plays that came during the decoding start now, unless nothing came of it.
        if (sound.frames == 0) {
            for (Voice& voice : sound.voices)
                voice.active = false;
        }
    }
    // A file damaged past its headers plays what came before the damage; either way it is named once.
    if (!decoded.failure.empty()) ReportFileError(finished->Path().c_str(), decoded.failure.c_str());
    return true;
}

// For a streamed sound, a generation of 0 here stands for no pending play. Restart runs without
// the mix lock, so the generation is checked again afterwards. For example, if Play left
// generation 5 pending and a Stop moves it to 6 during Restart, the check sees 6, and the stream
// is halted instead of played.
void Mixer::FinishDecodes(bool waitForPlays) {
    std::lock_guard bank(bankMutex_);
    for (auto& [handle, sound] : sounds_) {
        if (sound->stream) {
            bool loop = false;
            uint64_t generation = 0;
            {
                std::lock_guard mix(mixMutex_);
                loop = sound->streamPendingLoop;
                generation = sound->streamPending ? sound->streamGeneration : 0;
            }
            // A damaged stream is named when its trial decode ends, even if it is never played.
            if (!sound->stream->Settle(waitForPlays && generation != 0) || generation == 0) continue;
            if (!sound->stream->Restart(loop, kPrefillFrames)) {
                std::lock_guard mix(mixMutex_);
                // A newer Play or Stop leaves its own pending state alone.
                if (sound->streamGeneration == generation) sound->streamPending = false;
                continue;
            }
            std::lock_guard mix(mixMutex_);
            // Stopped or played again meanwhile: that call has its way.
            if (sound->streamGeneration != generation) {
                sound->stream->Halt();
                continue;
            }
            sound->streamPending = false;
            sound->voices[0] = Voice{true, loop, 0, nextSerial_++};
            continue;
        }
        if (!sound->decoding) continue;
        bool queued = false;
        // Only a sound with a queued play is waited for; any other takes its samples only if they
        // are already in.
        if (waitForPlays) {
            std::lock_guard mix(mixMutex_);
            for (const Voice& voice : sound->voices)
                queued = queued || voice.active;
        }
        TakeDecoded(*sound, queued);
    }
}

// For an in-memory sound, a play that arrives while it decodes keeps its voice active, and Mix
// skips it until TakeDecoded installs the samples. Voice choice: without fromTop, any sounding
// voice leaves the play unchanged. Otherwise the first free voice is taken, else the sounding
// voice with the lowest serial, the oldest. With two voices at serials 7 and 9, fromTop replaces
// the one at 7.
int Mixer::Play(int handle, bool loop, bool fromTop) {
    std::lock_guard bank(bankMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    if (!sound->stream) {
        // Never waits for a decoding: a play that comes first is kept, and sounds when the samples are in.
        const bool decoded = TakeDecoded(*sound, false);
        std::lock_guard mix(mixMutex_);
        if (decoded && sound->frames == 0) return 0;
        Voice* chosen = nullptr;
        for (int i = 0; i < sound->voiceCount; ++i) {
            Voice& voice = sound->voices[i];
            if (voice.active && !fromTop) return 0;
            if (!voice.active) {
                if (!chosen || chosen->active) chosen = &voice;
            } else if (!chosen || (chosen->active && voice.serial < chosen->serial)) {
                chosen = &voice;
            }
        }
        *chosen = Voice{true, loop, 0, nextSerial_++};
        return 0;
    }
    // A streamed sound has one voice; decoding restarts under the bank lock, with the voice silent.
    Voice& voice = sound->voices[0];
    {
        std::lock_guard mix(mixMutex_);
        if ((voice.active || sound->streamPending) && !fromTop) return 0;
        voice.active = false;
        sound->streamPending = false;
        // Bumping the generation makes a restart that FinishDecodes has under way give way to this
        // play.
        ++sound->streamGeneration;
    }
    if (!sound->stream->Settle(false)) {
        // The opening decoded at load is not in yet: the streaming thread starts the play with it.
        sound->stream->Halt();
        std::lock_guard mix(mixMutex_);
        // FinishDecodes then restarts the stream with the stored loop flag.
        sound->streamPending = true;
        sound->streamPendingLoop = loop;
        return 0;
    }
    // On failure the voice stays silent and nothing is pending.
    if (!sound->stream->Restart(loop, kPrefillFrames)) return -1;
    std::lock_guard mix(mixMutex_);
    voice = Voice{true, loop, 0, nextSerial_++};
    return 0;
}

int Mixer::Stop(int handle) {
    std::lock_guard mix(mixMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    for (Voice& voice : sound->voices)
        voice.active = false;
    sound->streamPending = false;
    // The bump cancels a pending streamed play, including one that FinishDecodes is restarting.
    ++sound->streamGeneration;
    if (sound->stream) sound->stream->Halt();
    return 0;
}

int Mixer::IsPlaying(int handle) {
    std::lock_guard mix(mixMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    // A streamed play waiting for its opening counts as playing.
    if (sound->streamPending) return 1;
    for (const Voice& voice : sound->voices) {
        if (voice.active) return 1;
    }
    return 0;
}

int Mixer::SetVolume(int handle, int volume) {
    std::lock_guard mix(mixMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    sound->volume = std::clamp(volume, 0, 255);
    return 0;
}

int Mixer::SetPan(int handle, int pan) {
    std::lock_guard mix(mixMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    sound->pan = std::clamp(pan, -255, 255);
    return 0;
}

int Mixer::SetLoopStart(int handle, int64_t frame) {
    // The bank lock is taken too, because a stream's loop start belongs to the decoder state
    // filled under it. A negative frame becomes 0.
    std::lock_guard bank(bankMutex_);
    std::lock_guard mix(mixMutex_);
    Sound* sound = Find(handle);
    if (!sound) return -1;
    sound->loopStart = std::max<int64_t>(frame, 0);
    if (sound->stream) sound->stream->SetLoopStart(sound->loopStart);
    return 0;
}

int Mixer::Delete(int handle) {
    std::unique_ptr<Sound> released;
    {
        std::lock_guard bank(bankMutex_);
        std::lock_guard mix(mixMutex_);
        auto it = handle > 0 ? sounds_.find(handle) : sounds_.end();
        if (it == sounds_.end()) return -1;
        // The Sound is destroyed when released goes out of scope, after both locks are released;
        // its background decoding may wait there for its worker.
        released = std::move(it->second);
        sounds_.erase(it);
    }
    // Files are closed outside the locks.
    return 0;
}

void Mixer::DeleteAll() {
    // Declared before the bank guard, so it is destroyed after that guard releases the lock.
    std::map<int, std::unique_ptr<Sound>> released;
    std::lock_guard bank(bankMutex_);
    {
        std::lock_guard mix(mixMutex_);
        released.swap(sounds_);
    }
}

int Mixer::Count() {
    std::lock_guard mix(mixMutex_);
    return static_cast<int>(sounds_.size());
}

void Mixer::ServiceStreams() {
    FinishDecodes(false);
    bool more = true;
    // Each pass decodes at most kServiceFrames per stream and then releases the bank lock, so a
    // Play can get in between passes. Passes repeat until no stream needs a fill.
    while (more) {
        more = false;
        std::lock_guard bank(bankMutex_);
        for (auto& [handle, sound] : sounds_) {
            if (!sound->stream || !sound->stream->NeedsFill()) continue;
            sound->stream->Fill(kServiceFrames);
            more = more || sound->stream->NeedsFill();
        }
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    std::lock_guard mix(mixMutex_);
    while (frames > 0) {
        // The accumulator holds kChunkFrames frames, so 1000 frames mix as 256, 256, 256 and 232.
        const int count = std::min(frames, kChunkFrames);
        std::fill(accumulator_, accumulator_ + count * 2, 0.0f);
        for (auto& [handle, soundPtr] : sounds_) {
            Sound& sound = *soundPtr;
            if (sound.decoding) continue; // its plays wait for the samples
            const uint64_t step =
                (static_cast<uint64_t>(sound.rate) << 32) / static_cast<uint64_t>(outputRate_);
            const float gain = VolumeGain(sound.volume);
            // Pan 128 scales the left side by VolumeGain(127) and leaves the right at the volume
            // gain.
            const float left = gain * (sound.pan > 0 ? VolumeGain(255 - sound.pan) : 1.0f);
            const float right = gain * (sound.pan < 0 ? VolumeGain(255 + sound.pan) : 1.0f);
            for (int i = 0; i < sound.voiceCount; ++i) {
                Voice& voice = sound.voices[i];
                if (!voice.active) continue;
                if (sound.stream) {
                    MixStreamVoice(sound, voice, step, left, right, count);
                } else {
                    MixMemoryVoice(sound, voice, step, left, right, count);
                }
            }
        }
        Limit(out, count);
        out += count * 2;
        frames -= count;
    }
}

void Mixer::Limit(int16_t* out, int frames) {
    float peak = limiterPeak_;
    int holdLeft = limiterHoldLeft_;
    for (int i = 0; i < frames; ++i) {
        float left = accumulator_[i * 2];
        float right = accumulator_[i * 2 + 1];
        // Both sides follow one peak, so a loud side does not shift the picture towards the quiet one.
        const float level = std::max(std::fabs(left), std::fabs(right));
        // A level at or above the peak raises the peak and restarts the hold. After the hold, the
        // peak falls by the release factor each frame, but never below the current level.
        if (level >= peak) {
            peak = level;
            holdLeft = limiterHoldFrames_;
        } else if (holdLeft > 0) {
            --holdLeft;
        } else {
            peak = std::max(level, peak * limiterRelease_);
        }
        if (peak > kLimiterThreshold) {
            // A peak of 40000 gives a gain of about 0.73.
            const float gain = kLimiterThreshold / peak;
            left *= gain;
            right *= gain;
        }
        // Already within the threshold; the clamp only guards against rounding.
        out[i * 2] =
            static_cast<int16_t>(std::lrint(std::clamp(left, -kLimiterThreshold, kLimiterThreshold)));
        out[i * 2 + 1] =
            static_cast<int16_t>(std::lrint(std::clamp(right, -kLimiterThreshold, kLimiterThreshold)));
    }
    limiterPeak_ = peak;
    limiterHoldLeft_ = holdLeft;
}

void Mixer::MixMemoryVoice(const Sound& sound, Voice& voice, uint64_t step, float left, float right,
                           int frames) {
    const int16_t* data = sound.samples.data();
    const uint64_t length = static_cast<uint64_t>(sound.frames);
    const uint64_t loopTarget = static_cast<uint64_t>(sound.LoopTarget());
    uint64_t position = voice.position;
    for (int i = 0; i < frames; ++i) {
        uint64_t index = position >> 32;
        if (index >= length) {
            if (!voice.loop) {
                voice.active = false;
                break;
            }
            // Past the end, a looping voice folds back into the loop: with length 1000 and a loop
            // target of 200, index 1003 becomes 200 + 3 % 800 = 203. The fraction is kept.
            index = loopTarget + (index - length) % (length - loopTarget);
            position = (index << 32) | (position & kFractionMask);
        }
        uint64_t next = index + 1;
        // At the last frame, a looping voice interpolates towards the loop target; a non-looping
        // one repeats the last frame.
        if (next >= length) next = voice.loop ? loopTarget : index;
        const float t = static_cast<float>(position & kFractionMask) * kFractionScale;
        const float l0 = data[index * 2], r0 = data[index * 2 + 1];
        const float l1 = data[next * 2], r1 = data[next * 2 + 1];
        accumulator_[i * 2] += (l0 + (l1 - l0) * t) * left;
        accumulator_[i * 2 + 1] += (r0 + (r1 - r0) * t) * right;
        position += step;
        if (!voice.loop && (position >> 32) >= length) {
            voice.active = false;
            break;
        }
    }
    voice.position = position;
}

void Mixer::MixStreamVoice(Sound& sound, Voice& voice, uint64_t step, float left, float right, int frames) {
    AudioRing& ring = sound.stream->Ring();
    // Ended first: once it reads true, Available counts every frame the stream will ever write.
    const bool ended = sound.stream->Ended();
    const uint64_t available = static_cast<uint64_t>(ring.Available());
    uint64_t position = voice.position;
    for (int i = 0; i < frames; ++i) {
        const uint64_t index = position >> 32;
        uint64_t next = index + 1;
        // Indexes count from the oldest frame not yet consumed from the ring.
        if (next >= available) {
            // Without the following frame, wait for the streamer unless nothing more will come.
            if (!ended || index >= available) break;
            next = index;
        }
        const float t = static_cast<float>(position & kFractionMask) * kFractionScale;
        const int16_t* a = ring.Frame(static_cast<int>(index));
        const int16_t* b = ring.Frame(static_cast<int>(next));
        accumulator_[i * 2] += (a[0] + (b[0] - a[0]) * t) * left;
        accumulator_[i * 2 + 1] += (a[1] + (b[1] - a[1]) * t) * right;
        position += step;
    }
    // Whole frames passed are consumed, and the position becomes relative to the new ring start.
    // For example, 300.5 frames with 1000 available consumes 300 and leaves 0.5.
    const uint64_t consumed = std::min(position >> 32, available);
    ring.Consume(static_cast<int>(consumed));
    position -= consumed << 32;
    voice.position = position;
    // Once the stream has ended and the position is past what remains in the ring, the voice
    // stops.
    if (ended && (position >> 32) >= available - consumed) voice.active = false;
}

} // namespace Platform
