#include "sound/SoundSystem.h"

#include "sound/Mixer.h"
#include "sound/WavCapture.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

namespace {

// Well under the time the stream rings hold, so they never run dry.
constexpr std::chrono::milliseconds kStreamInterval{10};
constexpr long kFlipsPerSecond = 60;

// The game thread's, but for the mixer (shared with the streaming thread and the audio callback under
// its own locks) and stopStreamer.
struct SoundState {
    Mixer mixer;
    SDL_AudioDeviceID device = 0;
    bool audioSubsystem = false;
    std::thread streamer;
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopStreamer = false; // wakeMutex while the streaming thread runs
    WavCapture capture;
    // One flip's samples, sized when the capture starts so that a flip never allocates.
    std::vector<int16_t> flipBuffer;
    bool streamedLoads = false;

    ~SoundState() { StopDevice(); }

    void StopDevice() {
        capture.Close();
        if (streamer.joinable()) {
            {
                std::lock_guard lock(wakeMutex);
                stopStreamer = true;
            }
            wake.notify_all();
            streamer.join();
        }
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
        if (audioSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioSubsystem = false;
        }
    }
};

SoundState& State() {
    static SoundState state;
    return state;
}

void AudioCallback(void* userdata, Uint8* stream, int length) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

void StreamerLoop(SoundState* state) {
    std::unique_lock lock(state->wakeMutex);
    while (!state->stopStreamer) {
        lock.unlock();
        state->mixer.ServiceStreams();
        lock.lock();
        state->wake.wait_for(lock, kStreamInterval, [state] { return state->stopStreamer; });
    }
}

SDL_AudioDeviceID OpenDevice(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = Mixer::kDefaultRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Format and channels are ours to fix (SDL converts); the rate follows the device.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0) mixer.SetOutputRate(have.freq);
    return device;
}

bool StartAudio(SoundState& state, bool dummy) {
    if (dummy) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    state.audioSubsystem = true;
    state.device = OpenDevice(state.mixer);
    if (state.device != 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.audioSubsystem = false;
    return false;
}

} // namespace

namespace SoundSystem {

Mixer& GetMixer() {
    return State().mixer;
}

bool Initialize(bool headless, const std::string& capturePath) {
    SoundState& state = State();
    if (state.device != 0 || state.streamer.joinable() || state.capture.IsOpen()) return true;
    if (!capturePath.empty()) {
        std::string reason;
        if (state.capture.Open(capturePath, Mixer::kDefaultRate, reason)) {
            state.mixer.SetOutputRate(Mixer::kDefaultRate);
            state.flipBuffer.assign(static_cast<size_t>(Mixer::kDefaultRate / kFlipsPerSecond + 1) * 2, 0);
            return true;
        }
        std::fprintf(stderr, "exbplatform: %s: cannot write the audio capture: %s\n", capturePath.c_str(),
                     reason.c_str());
    }
    // A machine without sound plays silently on the dummy driver.
    if (!StartAudio(state, headless) && !headless) StartAudio(state, true);
    state.stopStreamer = false;
    state.streamer = std::thread(StreamerLoop, &state);
    if (state.device != 0) SDL_PauseAudioDevice(state.device, 0);
    return true;
}

void Shutdown() {
    SoundState& state = State();
    state.StopDevice();
    state.mixer.DeleteAll();
}

void SetStreamedLoads(bool streamed) {
    State().streamedLoads = streamed;
}

bool StreamedLoads() {
    return State().streamedLoads;
}

void ResetSettings() {
    Shutdown();
    SoundState& state = State();
    state.mixer.SetOutputRate(Mixer::kDefaultRate);
    state.streamedLoads = false;
}

void OnFlip(long flips) {
    SoundState& state = State();
    if (!state.capture.IsOpen() || flips <= 0) return;
    // The samples up to the end of this flip's 1/60 s, counted from the start so rounding never drifts.
    const long long rate = state.mixer.OutputRate();
    const int frames =
        static_cast<int>(flips * rate / kFlipsPerSecond - (flips - 1) * rate / kFlipsPerSecond);
    Pull(state.flipBuffer.data(), frames);
    state.capture.Write(state.flipBuffer.data(), frames);
}

void InitializeForPull(int outputRate) {
    SoundState& state = State();
    state.StopDevice();
    state.mixer.DeleteAll();
    state.mixer.SetOutputRate(outputRate);
}

void Pull(int16_t* out, int frames) {
    // In pieces well inside a stream ring, so a long pull never outruns the decoder.
    constexpr int kPieceFrames = 4096;
    Mixer& mixer = State().mixer;
    while (frames > 0) {
        const int count = frames < kPieceFrames ? frames : kPieceFrames;
        // A pull stands for the device's time passing: the effects played so far are decoded by now.
        mixer.FinishDecodes(true);
        mixer.ServiceStreams();
        mixer.Mix(out, count);
        out += count * 2;
        frames -= count;
    }
}

} // namespace SoundSystem

} // namespace Platform
